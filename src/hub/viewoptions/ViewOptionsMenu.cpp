#include "hub/viewoptions/ViewOptionsMenu.h"

#include "hub/viewoptions/CardSizeControl.h"
#include "ui/widgets/MenuRow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace penmark::hub {

namespace {
// The icon of a row for the value the holder has now (one per value).
char32_t flagIcon(state::DisplayFlag flag, bool value) {
    switch (flag) {
    case state::DisplayFlag::hideEmptySections: return value ? 0xE8F4 : 0xE8F5;  // visibility / _off
    case state::DisplayFlag::showHoverPreview: return value ? 0xE8F5 : 0xE417;   // visibility_off / remove_red_eye
    case state::DisplayFlag::showTooltips: return value ? 0xE0CA : 0xE0C9;       // chat_bubble_outline / chat
    case state::DisplayFlag::hideExtensions: return value ? 0xE24D : 0xE873;     // insert_drive_file / description
    }
    return 0xE8B8;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setProperty("surface", QStringLiteral("divider"));
    line->setFixedHeight(1);
    return line;
}
} // namespace

ViewOptionsMenu::ViewOptionsMenu(state::Container& c, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), m_c(c) {
    setObjectName(QStringLiteral("view_options_menu"));
    setProperty("surface", QStringLiteral("popup"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 8, 1, 8);
    column->setSpacing(0);
    for (const state::DisplayFlag flag : state::kDisplayFlags) {
        auto* row = new ui::MenuRow(0, QString(), this);
        row->setObjectName(QStringLiteral("view_option_") + state::displayFlagKey(flag));
        row->setMinimumHeight(48);
        m_rows.insert(flag, row);
        connect(row, &QAbstractButton::clicked, this, [this, flag] { state::toggleDisplayFlag(m_c, flag); });
        connect(&state::displayFlagHolder(c, flag), &state::HolderBase::changed, this, [this, flag] { refresh(flag); });
        refresh(flag);
        column->addWidget(row);
        // Dividers close the empty-sections row, the tooltips row and the
        // extensions row.
        if (flag != state::DisplayFlag::showHoverPreview) column->addWidget(divider(this));
    }
    m_sectionSize = new CardSizeControl(c, state::CardKind::section, this);
    column->addWidget(m_sectionSize);
    column->addWidget(divider(this));
    m_bookSize = new CardSizeControl(c, state::CardKind::book, this);
    column->addWidget(m_bookSize);
}

void ViewOptionsMenu::refresh(state::DisplayFlag flag) {
    const bool value = state::displayFlagHolder(m_c, flag).value();
    ui::MenuRow* row = m_rows.value(flag);
    row->setText(state::displayFlagRowText(flag, value));
    row->setGlyph(flagIcon(flag, value));
}

void ViewOptionsMenu::mousePressEvent(QMouseEvent* event) {
    // Outside the pop-up a press closes it; inside it is swallowed.
    if (!rect().contains(event->position().toPoint())) QFrame::mousePressEvent(event);
    else event->accept();
}

void ViewOptionsMenu::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void ViewOptionsMenu::keyPressEvent(QKeyEvent* event) {
    // Escape reaches here from a row or a slider that does not take it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace penmark::hub
