/*
 * Lays out a leading widget and a title in one row of a clickable surface, and adds a painted dot
 * that can serve as the leading widget. The slot, the leading widget and the title let mouse
 * events through, so that clicks land on the entry itself. setTitle() keeps the label, the button
 * text and the accessible name equal.
 */
#include "ui/widgets/ListEntry.h"

#include "ui/widgets/Repolish.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace penmark::ui {

ListEntry::ListEntry(const QString& title, QWidget* leading, QWidget* parent)
    : ClickableSurface(parent), m_leading(leading) {
    setProperty("surface", QStringLiteral("listEntry"));
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // m_row has to be set before setIndent(), which writes its margins.
    auto* row = m_row = new QHBoxLayout(this);
    row->setSpacing(16);
    setIndent(12);
    if (m_leading) {
        // Leading widgets of any size centre in one slot, so the titles of
        // a list line up.
        auto* slot = new QWidget(this);
        slot->setFixedWidth(24);
        slot->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* centre = new QHBoxLayout(slot);
        centre->setContentsMargins(0, 0, 0, 0);
        // The slot becomes the parent, so the leading widget is deleted along with the entry.
        m_leading->setParent(slot);
        m_leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        centre->addWidget(m_leading, 0, Qt::AlignCenter);
        row->addWidget(slot, 0, Qt::AlignVCenter);
    }
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("list_entry_title"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setProperty("textStyle", QStringLiteral("bodyLarge"));
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    setTitle(title);
}

QString ListEntry::title() const { return m_title->text(); }

void ListEntry::setTitle(const QString& title) {
    m_title->setText(title);
    setText(title);
    setAccessibleName(title);
}

void ListEntry::setIndent(int indent) { m_row->setContentsMargins(indent, 0, indent, 0); }

void ListEntry::setTextRole(const QString& role) {
    m_title->setProperty("textRole", role);
    // The style rules for the new role take effect only once the label is polished again.
    repolish(m_title);
}

ColourDot::ColourDot(const QColor& colour, int diameter, QWidget* parent) : QWidget(parent), m_colour(colour) {
    setFixedSize(diameter, diameter);
}

void ColourDot::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ColourDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_colour);
    // The ellipse fills the widget, whose fixed size is square, so it comes out as a circle.
    p.drawEllipse(QRectF(rect()));
}

} // namespace penmark::ui
