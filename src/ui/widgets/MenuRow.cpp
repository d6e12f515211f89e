/*
 * Shows an icon, a label and an optional trailing icon in one clickable row. The setters for
 * glyphs, emphasis and the destructive look store a field and call restyle(), which works out the
 * look from all the fields, so they can be called in any order.
 */
#include "ui/widgets/MenuRow.h"

#include "ui/Icons.h"

#include <QHBoxLayout>
#include <QLabel>

namespace penmark::ui {

MenuRow::MenuRow(char32_t icon, const QString& text, QWidget* parent) : ClickableSurface(parent), m_glyph(icon) {
    setProperty("surface", QStringLiteral("menuRow"));
    setAccessibleName(text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    m_icon = new icons::IconLabel(icon, 20, ColorRole::onSurface, this);
    row->addWidget(m_icon);
    m_label = new QLabel(text, this);
    m_label->setProperty("textStyle", QStringLiteral("bodyMedium"));
    row->addWidget(m_label, 1);
    m_trailing = new icons::IconLabel(0, 18, ColorRole::primary, this);
    m_trailing->hide();
    row->addWidget(m_trailing);
    // Comes last because it uses both icons and the label.
    restyle();
}

void MenuRow::setGlyph(char32_t icon) {
    m_glyph = icon;
    restyle();
}

void MenuRow::setText(const QString& text) {
    m_label->setText(text);
    setAccessibleName(text);
}

QString MenuRow::text() const { return m_label->text(); }

void MenuRow::setTrailing(char32_t icon) {
    m_trailingGlyph = icon;
    restyle();
}

void MenuRow::setEmphasis(bool on) {
    if (m_emphasis == on) return;
    m_emphasis = on;
    restyle();
}

void MenuRow::setDestructive(bool on) {
    m_destructive = on;
    restyle();
}

void MenuRow::restyle() {
    // Destructive wins over emphasis for the colour, while the weight follows emphasis alone: a
    // row with both is semibold in the error colour.
    const ColorRole role = m_destructive ? ColorRole::error : m_emphasis ? ColorRole::primary : ColorRole::onSurface;
    m_icon->setGlyph(m_glyph, 20, role);
    m_label->setProperty("textRole", colorRoleName(role));
    m_label->setProperty("textWeight", m_emphasis ? QStringLiteral("semibold") : QString());
    repolish(m_label);
    // A glyph of 0 means no trailing icon, and the hidden one takes no room in the row.
    m_trailing->setVisible(m_trailingGlyph != 0);
    if (m_trailingGlyph) m_trailing->setGlyph(m_trailingGlyph, 18, ColorRole::primary);
}

} // namespace penmark::ui
