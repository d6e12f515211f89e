/*
 * Stacks the cover thumbnail and a veil over the same rectangle and turns clicks and drops on them
 * into signals. The veil keeps no state of its own: it reads the drag flag and the label from the
 * area at each paint, so a change of either has to end in an update of the veil. Edit mode is the
 * gate for everything: it shows the veil, accepts drops and lets a click through. Neither a click
 * nor a drop changes the picture here; whoever handles the signal has to call setCover.
 */
#include "library/lightbox/CoverDropArea.h"

#include "app/covers/CoverActions.h"
#include "library/grid/CoverTile.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/ClickableSurface.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

namespace penmark::lightbox {

namespace {

constexpr char32_t kAddPhotoGlyph = 0xE439;
constexpr char32_t kDropGlyph = 0xE2C6;

// The veil of edit mode: 30 % black, or 20 % of the primary colour with its
// border while files are dragged over it, with the glyph and the labels.
class Veil : public ui::ClickableSurface {
public:
    explicit Veil(const CoverDropArea* area, QWidget* parent) : ui::ClickableSurface(parent), m_area(area) {
        setObjectName(QStringLiteral("cover_veil"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ui::AppTheme& t = ui::currentTheme();
        const QColor onScrim = QColor::fromRgba(ui::FixedColors::onScrim);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half of the 3 px pen lies outside the path it draws, so an inset of 1.5 keeps the drag
        // border whole inside the widget.
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        if (m_area->dragging()) {
            p.setPen(QPen(t.color(ui::ColorRole::primary), 3));
            p.setBrush(ui::withOpacity(t.color(ui::ColorRole::primary), 0.2));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withOpacity(QColor::fromRgba(ui::FixedColors::scrim), 0.3));
        }
        p.drawRoundedRect(box, 12, 12);
        const QPixmap glyph =
            ui::icons::pixmap(m_area->dragging() ? kDropGlyph : kAddPhotoGlyph, 48, onScrim, devicePixelRatioF());
        const QFont labelFont = t.text.titleMedium.font(font());
        QFont bold = labelFont;
        bold.setWeight(QFont::DemiBold);
        const QFont small = t.text.bodySmall.font(font());
        const int lineH = QFontMetrics(bold).height();
        // The hint line is left out during a drag, and its height must be 0 then, or the glyph and
        // label would sit too high. With a label line of 20 and a hint of 16 + 4 the total is 48 +
        // 8 + 20 + 20 = 96, so in a cover 300 high the glyph starts at y = 102.
        const int smallH = m_area->dragging() ? 0 : QFontMetrics(small).height() + 4;
        const int total = 48 + 8 + lineH + smallH;
        int y = (height() - total) / 2;
        p.drawPixmap(QPoint((width() - 48) / 2, y), glyph);
        // Past the 48 px glyph and the 8 px gap counted in the total.
        y += 56;
        p.setFont(bold);
        p.setPen(onScrim);
        p.drawText(QRect(0, y, width(), lineH), Qt::AlignCenter, m_area->veilLabel());
        if (!m_area->dragging()) {
            p.setFont(small);
            p.setPen(ui::withOpacity(onScrim, 0.8));
            p.drawText(QRect(0, y + lineH + 4, width(), smallH), Qt::AlignCenter, QStringLiteral("Click or drag & drop"));
        }
    }

private:
    // Not owned: the area is also the veil's parent, so it outlives the veil.
    const CoverDropArea* m_area;
};

} // namespace

CoverDropArea::CoverDropArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cover_drop_area"));
    m_thumbnail = new grid::BookCoverThumbnail(this);
    m_veil = new Veil(this, this);
    m_veil->setAccessibleName(QStringLiteral("Add Cover"));
    // The veil is hidden outside edit mode, but a click triggered from code would still arrive,
    // hence the check.
    connect(static_cast<Veil*>(m_veil), &QAbstractButton::clicked, this, [this] {
        if (m_editing) emit chooseCover();
    });
    m_veil->hide();
}

void CoverDropArea::setEditing(bool editing) {
    m_editing = editing;
    setAcceptDrops(editing);
    // Leaving edit mode during a drag would otherwise bring the veil back later still in its drag
    // look.
    if (!editing) m_dragging = false;
    m_veil->setVisible(editing);
    m_veil->raise();
    m_veil->update();
}

void CoverDropArea::setCover(const std::optional<QString>& coverPath, const QString& contentId) {
    // A missing path and an empty one both count as no cover for the label; the thumbnail gets the
    // path as it came.
    m_hasCover = coverPath && !coverPath->isEmpty();
    m_thumbnail->setCover(coverPath, contentId);
    m_veil->setAccessibleName(veilLabel());
    m_veil->update();
}

QString CoverDropArea::veilLabel() const {
    if (m_dragging) return QStringLiteral("Drop image here");
    return m_hasCover ? QStringLiteral("Change Cover") : QStringLiteral("Add Cover");
}

void CoverDropArea::resizeEvent(QResizeEvent*) {
    // There is no layout, so both children are sized by hand and the veil covers the thumbnail
    // exactly.
    m_thumbnail->setGeometry(rect());
    m_veil->setGeometry(rect());
}

void CoverDropArea::setDragging(bool dragging) {
    m_dragging = dragging;
    m_veil->update();
}

void CoverDropArea::dragEnterEvent(QDragEnterEvent* event) {
    // The only test of the content is that it carries URLs; what kind of files they are is not
    // looked at here.
    if (!m_editing || !event->mimeData()->hasUrls()) return event->ignore();
    setDragging(true);
    event->acceptProposedAction();
}

void CoverDropArea::dragLeaveEvent(QDragLeaveEvent*) { setDragging(false); }

void CoverDropArea::dropEvent(QDropEvent* event) {
    // A drop ends the drag without a leave event, so the drag look is cleared here, and before the
    // check so that a refused drop clears it too.
    setDragging(false);
    if (!m_editing) return event->ignore();
    event->acceptProposedAction();
    emit coverDropped(droppedFilePaths(event->mimeData()->urls()));
}

} // namespace penmark::lightbox
