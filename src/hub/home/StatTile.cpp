/*
 * Stacks an icon, a value and a label in a frame whose side padding gives way when space is short.
 * contentWidth measures the text, tightWidth adds the least padding for the panel that shares out
 * the row, and fitPadding spreads what the actual width leaves over. The padding is fitted again
 * on each new value and each resize.
 */
#include "hub/home/StatTile.h"

#include "ui/Icons.h"
#include "ui/ThemeManager.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace penmark::hub {

StatTile::StatTile(char32_t icon, const QString& label, QColor ui::ColorScheme::* accent, QWidget* parent)
    : QFrame(parent) {
    setProperty("surface", QStringLiteral("outlinedBox"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);
    auto* glyph = new ui::icons::IconLabel(icon, 32, ui::currentTheme().colors.*accent, this);
    // The glyph is the connection's context, so the connection ends with it and the captured
    // pointer stays valid. The accent is read from the theme current at that moment.
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, glyph,
            [glyph, icon, accent] { glyph->setGlyph(icon, 32, ui::currentTheme().colors.*accent); });
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("stat_value"));
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setProperty("textStyle", QStringLiteral("headlineSmall"));
    m_value->setProperty("textWeight", QStringLiteral("bold"));
    column->addWidget(m_value);
    column->addSpacing(4);
    m_label = new QLabel(label, this);
    m_label->setObjectName(QStringLiteral("stat_label"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setProperty("textStyle", QStringLiteral("bodySmall"));
    m_label->setProperty("textRole", QStringLiteral("onSurfaceVariant"));
    column->addWidget(m_label);
    setAccessibleName(label);
}

void StatTile::setValue(const QString& value) {
    m_value->setText(value);
    setAccessibleDescription(value);
    // A longer value at the same width brings no resize event.
    fitPadding();
}

QString StatTile::value() const { return m_value->text(); }
QString StatTile::label() const { return m_label->text(); }

int StatTile::contentWidth() const {
    // The style sheet sets the fonts on polishing; before that the metrics would be those of the
    // default font.
    m_value->ensurePolished();
    m_label->ensurePolished();
    int widest = m_value->fontMetrics().horizontalAdvance(m_value->text());
    const QFontMetrics label = m_label->fontMetrics();
    // The label wraps between words, so its longest word counts, not the whole text. The value
    // stays on one line and counts in full.
    for (const QString& word : m_label->text().split(' ', Qt::SkipEmptyParts))
        widest = std::max(widest, label.horizontalAdvance(word));
    return widest;
}

int StatTile::tightWidth() const {
    const QMargins frame = contentsMargins();
    return contentWidth() + 2 * kMinSidePadding + frame.left() + frame.right();
}

void StatTile::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    fitPadding();
}

void StatTile::fitPadding() {
    const QMargins frame = contentsMargins();
    const int spare = width() - frame.left() - frame.right() - contentWidth();
    // Half of the spare width goes to each side: 30 spare gives 15, held between kMinSidePadding
    // and kPadding. Content wider than the tile makes spare negative and gives the minimum.
    const int side = std::clamp(spare / 2, kMinSidePadding, kPadding);
    // Setting margins invalidates the layout, so equal ones are left alone; this also runs inside
    // resizeEvent.
    if (layout()->contentsMargins().left() != side) layout()->setContentsMargins(side, kPadding, side, kPadding);
}

} // namespace penmark::hub
