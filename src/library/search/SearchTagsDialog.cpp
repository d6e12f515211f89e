/*
 * Builds the dialog that lists the search tags, each with its own remove button. The tags are read
 * once, when it opens, and both the chips and the choice of buttons come from that copy. Clicks
 * then change the shared search state through c and adjust the dialog by hand, since nothing here
 * listens for changes. The handlers keep c by reference, so the container has to outlive the
 * dialog.
 */
#include "library/search/SearchTagsDialog.h"

#include "app/hub/LibrarySearch.h"
#include "app/state/Providers.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/ChipRow.h"
#include "ui/widgets/ElidedLabel.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::library {

void showSearchTags(QWidget* context, state::Container& c) {
    const QStringList terms = c.value(state::globalSearchProvider);
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("search_tags_dialog"));
    content->setFixedWidth(300);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* chips = new ui::ChipRow(content);
    column->addWidget(chips);
    for (const QString& term : terms) {
        auto* chip = new QFrame();
        chip->setProperty("surface", QStringLiteral("tagChip"));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(8, 2, 4, 2);
        auto* label = new ui::ElidedLabel(term, chip);
        // Caps the text so that a long tag is cut short: 8 + 220 + 4 leaves 68 of the 300 for the
        // gap and the remove button.
        label->setMaximumWidth(220);
        label->setProperty("textRole", QStringLiteral("onSecondaryContainer"));
        row->addWidget(label);
        auto* remove = new QToolButton(chip);
        remove->setAutoRaise(true);
        remove->setToolTip(QStringLiteral("Remove"));
        remove->setAccessibleName(QStringLiteral("Remove ") + term);
        ui::icons::setIcon(remove, ui::icons::close, 14, ui::ColorRole::onSurfaceVariant);
        row->addWidget(remove);
        chips->addChip(chip);
        // The term is captured by value because the list it comes from is gone once this function
        // returns.
        QObject::connect(remove, &QToolButton::clicked, content, [&c, content, chip, term] {
            removeSearchTag(c, term);
            // Hidden, not deleted: the clicked button sits inside this chip and is still handling
            // its click.
            chip->hide();
            // Asks the state again, not the list read at opening. With tags A and B, removing A
            // leaves the dialog open and removing B closes it.
            if (c.value(state::globalSearchProvider).isEmpty()) ui::AdaptiveDialogPresenter::closeFrom(content);
        });
    }
    QList<QAbstractButton*> actions;
    // Settled by the tags at opening: the button stays when chips are removed later.
    if (tagDialogOffersClearAll(terms)) {
        auto* clearAll = new ui::TextButton(QStringLiteral("Clear All"));
        clearAll->setObjectName(QStringLiteral("search_tags_clear_all"));
        QObject::connect(clearAll, &QPushButton::clicked, clearAll, [&c, clearAll] {
            clearSearchTags(c);
            ui::AdaptiveDialogPresenter::closeFrom(clearAll);
        });
        actions << clearAll;
    }
    auto* close = new ui::TextButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("search_tags_close"));
    QObject::connect(close, &QPushButton::clicked, close, [close] { ui::AdaptiveDialogPresenter::closeFrom(close); });
    actions << close;
    ui::PresentOptions options;
    options.contentWidth = 300;
    // No result handler is given, as every click has already changed the state.
    ui::AdaptiveDialogPresenter::open(QStringLiteral("Search Tags"), context, content, actions, {}, options);
}

} // namespace penmark::library
