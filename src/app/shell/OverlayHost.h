#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace penmark::shell {

// Where floating content sits on the window: aligned within the window (or
// the part of it an area widget covers) less the margins, at its preferred
// size (no wider than that space).
struct OverlayPlacement {
    Qt::Alignment alignment = Qt::AlignBottom | Qt::AlignHCenter;
    QMargins margins{16, 16, 16, 16};
    QPointer<QWidget> area;
};

QRect overlayGeometry(const QSize& window, const QWidget& content, const OverlayPlacement& placement);
QRect overlayGeometry(const QRect& area, const QWidget& content, const OverlayPlacement& placement);

// The layer of floating content over the pages of a window (the selection
// bar of a view): one piece at a time, above the pages and below the
// dialogs, sheets and short messages opened after it: a hidden marker
// holds its place in the window's stack, and what it shows is stacked right
// under the marker.
class OverlayHost : public QObject {
    Q_OBJECT
public:
    explicit OverlayHost(QWidget* window);

    // The host of the context's window, or nullptr.
    static OverlayHost* of(const QWidget* context);

    // Shows the content (taking ownership); the piece on show before is
    // taken away and deleted.
    void show(QWidget* content, const OverlayPlacement& placement = {});
    // Takes away and deletes the piece on show, only when it is the given
    // one (any piece when none is given). True when one was taken away.
    bool hide(QWidget* content = nullptr);
    QWidget* current() const { return m_current; }

signals:
    void currentChanged(QWidget* current);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QPointer<QWidget> m_window;
    QWidget* m_marker;
    QPointer<QWidget> m_current;
    OverlayPlacement m_placement;
};

} // namespace penmark::shell
