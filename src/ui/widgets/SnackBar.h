#pragma once

#include "ui/SnackBarSink.h"

#include <QFrame>
#include <QPointer>
#include <QTimer>

class QLabel;

namespace penmark::ui {

// The bar of one short message: floating, the inverse surface colour with
// its matching text colour, corners of 12, elevation 4.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int kElevation = 4;
    explicit SnackBar(const QString& text, QWidget* parent = nullptr);
    QString text() const;
    // The bar's size for the space it may take.
    QSize sizeFor(int availableWidth) const;

private:
    QLabel* m_label;
};

// Where a bar floats: centred above the bottom edge of the window, at least
// 288 and at most 568 wide, 16 from the edges, as wide as its text needs.
QRect snackBarGeometry(const QSize& window, const SnackBar& bar);

// Shows one bar at a time over a window: a newer message replaces the one
// on show, and each goes when its time is over. Binds itself as the
// process-wide sink while it lives, unless told not to.
class SnackBarHost : public QObject, public SnackBarSink {
    Q_OBJECT
public:
    static constexpr int kMargin = 16;
    static constexpr int kMinWidth = 288;
    static constexpr int kMaxWidth = 568;

    explicit SnackBarHost(QWidget* window, bool bindAsSink = true);
    ~SnackBarHost() override;

    void showSnackBar(const QString& text, int durationMs = kSnackBarMs) override;
    void hideSnackBar() override;
    // The bar on show, or nullptr.
    SnackBar* current() const { return m_bar; }
    int remainingMs() const { return m_timer.isActive() ? m_timer.remainingTime() : 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QPointer<QWidget> m_window;
    QPointer<SnackBar> m_bar;
    QTimer m_timer;
};

} // namespace penmark::ui
