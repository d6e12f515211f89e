/*
 * Leaves the chips to a FlowLayout, which holds the only record of them: count() and chips() read
 * its items, and clear() has it drop them, hiding each widget at once and deleting it later.
 */
#include "ui/widgets/ChipRow.h"

#include "ui/widgets/FlowLayout.h"

namespace penmark::ui {

ChipRow::ChipRow(QWidget* parent, int hSpacing, int vSpacing)
    : QWidget(parent), m_flow(new FlowLayout(this, hSpacing, vSpacing)) {}

void ChipRow::addChip(QWidget* chip) {
    if (chip->parentWidget() != this) chip->setParent(this);
    m_flow->addWidget(chip);
}

QList<QWidget*> ChipRow::chips() const {
    QList<QWidget*> out;
    for (int i = 0; i < m_flow->count(); ++i)
        if (QWidget* w = m_flow->itemAt(i)->widget()) out << w;
    return out;
}

int ChipRow::count() const { return m_flow->count(); }

void ChipRow::clear() { m_flow->clear(); }

} // namespace penmark::ui
