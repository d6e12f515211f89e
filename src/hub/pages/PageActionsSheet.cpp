/*
 * Lays out one clickable entry per item of the page's menu and presents the column as a sheet
 * without title or action buttons, since the entries themselves are the answers. A click closes
 * the sheet with the entry's key, which reaches done as a string; closing without a value reaches
 * it as nullopt.
 */
#include "hub/pages/PageActionsSheet.h"

#include "app/hub/SectionPageTexts.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/ListEntry.h"

#include <QFrame>
#include <QVBoxLayout>

namespace penmark::hub {

using namespace ui;

namespace {
// Any key other than "create" and "rename" gets the delete icon, so a new kind of menu entry needs
// its own branch here.
char32_t iconFor(const QString& key) {
    if (key == QLatin1String("create")) return kCreatePageIcon;
    if (key == QLatin1String("rename")) return kRenamePageIcon;
    return kDeletePageIcon;
}
} // namespace

void askPageAction(QWidget* context, const HubPageModel& page, PageActionAnswer done) {
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("page_actions"));
    auto* column = new QVBoxLayout(body);
    // The entries run from edge to edge and indent themselves, as every
    // sheet's entries do.
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    for (const hubtexts::MenuEntry& e : hubtexts::pageMenuEntries(page.id)) {
        const ColorRole role = e.danger ? ColorRole::destructive : ColorRole::onSurfaceVariant;
        auto* entry = new ListEntry(e.label, new icons::IconLabel(iconFor(e.key), 24, role), body);
        entry->setObjectName("page_action_" + e.key);
        entry->setIndent(kSheetEntryIndent);
        if (e.danger) entry->setTextRole(colorRoleName(ColorRole::destructive));
        // The key is copied because the list of entries is destroyed when the loop ends, while the
        // click comes later.
        QObject::connect(entry, &QAbstractButton::clicked, entry,
                         [entry, key = e.key] { AdaptiveDialogPresenter::closeFrom(entry, key); });
        column->addWidget(entry);
        // The divider is tied to the "create" key, not to a position, so it follows that entry if
        // the order of the menu changes.
        if (e.key == QLatin1String("create")) {
            auto* divider = new QFrame(body);
            divider->setProperty("surface", QStringLiteral("divider"));
            divider->setFixedHeight(1);
            column->addWidget(divider);
        }
    }
    PresentOptions options;
    options.form = PresentOptions::Form::sheet;
    AdaptiveDialogPresenter::open({}, context, body, {}, [done](const std::optional<QVariant>& v) {
        if (done) done(v ? std::optional<QString>(v->toString()) : std::nullopt);
    }, options);
}

} // namespace penmark::hub
