#include "hub/SectionOptionsMenu.h"

#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/ThemeManager.h"

#include <QMenu>

namespace penmark::hub {

namespace {
// Select, Delete and Cancel as the book options show them.
constexpr char32_t kSelectIcon = ui::icons::bookOptions::select;
constexpr char32_t kMoveToPageIcon = 0xE638;
constexpr char32_t kDeleteIcon = ui::icons::bookOptions::deleteBook;
constexpr char32_t kCancelIcon = ui::icons::bookOptions::cancel;
} // namespace

QList<SectionOptionEntry> sectionOptionEntries(bool canSelect) {
    QList<SectionOptionEntry> out;
    if (canSelect) out << SectionOptionEntry{SectionOption::select, QStringLiteral("Select"), kSelectIcon};
    out << SectionOptionEntry{SectionOption::moveToPage, QStringLiteral("Move to Page"), kMoveToPageIcon}
        << SectionOptionEntry{SectionOption::deleteSection, QStringLiteral("Delete"), kDeleteIcon, true}
        << SectionOptionEntry{SectionOption::cancel, QStringLiteral("Cancel"), kCancelIcon};
    return out;
}

QMenu* buildSectionOptionsMenu(bool canSelect, QWidget* parent) {
    auto* menu = new QMenu(parent);
    // The book options' look: 48 px entries, the danger entry in the error
    // colour through the menu's tone.
    menu->setProperty("variant", QStringLiteral("tall"));
    menu->setProperty("tone", ui::colorRoleName(ui::ColorRole::error));
    // The menu lives while it is shown: its icons take the colours of the
    // theme it opened in.
    const ui::AppTheme& t = ui::currentTheme();
    for (const SectionOptionEntry& e : sectionOptionEntries(canSelect)) {
        QAction* act = menu->addAction(ui::icons::icon(e.icon, 20, e.danger ? t.colors.error : t.colors.onSurfaceVariant),
                                       e.label);
        act->setData(int(e.option));
        if (e.danger) menu->setDefaultAction(act);
    }
    return menu;
}

} // namespace penmark::hub
