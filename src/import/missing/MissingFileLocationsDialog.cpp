/*
 * Lists the items whose document files are missing, one card each, and lets the user relink or
 * skip them one by one. An item's state is not stored but worked out from m_updated and m_skipped,
 * while m_pending marks a relink still running; skip and update change these sets and then call
 * refreshCard. That redraws the card and emits finishedChanged, by which the surrounding dialog
 * swaps Cancel for Done. The relinking itself is a callback given by the caller, and the functions
 * at the end supply one that works on the content hub.
 */
#include "import/missing/MissingFileLocationsDialog.h"

#include "app/hub/ContentHubNotifier.h"
#include "app/hub/HubProviders.h"
#include "app/import/ImportProviders.h"
#include "app/import/Relink.h"
#include "import/ImportIcons.h"
#include "import/common/Presenting.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/ElidedLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace penmark::import {

using ui::cssColor;
using ui::currentTheme;
using ui::withOpacity;

// 1 gives "1 item has missing document files...", 3 gives "3 items have missing document
// files...".
QString missingFilesText(int count) {
    return QString::number(count) + (count <= 1 ? QStringLiteral(" item has") : QStringLiteral(" items have")) +
           QStringLiteral(" missing document files. Update their locations individually or skip.");
}

namespace {

// The missing state leaves the switch for the return at the end. As there is no default, a
// compiler can warn when a state is added without an icon.
char32_t iconFor(MissingFileLocationsDialog::ItemState s) {
    switch (s) {
    case MissingFileLocationsDialog::ItemState::updated: return icons::kUpdated;
    case MissingFileLocationsDialog::ItemState::skipped: return icons::kSkipped;
    case MissingFileLocationsDialog::ItemState::missing: break;
    }
    return icons::kMissing;
}

ui::ColorRole colorFor(MissingFileLocationsDialog::ItemState s) {
    switch (s) {
    case MissingFileLocationsDialog::ItemState::updated: return ui::ColorRole::success;
    case MissingFileLocationsDialog::ItemState::skipped: return ui::ColorRole::neutral;
    case MissingFileLocationsDialog::ItemState::missing: break;
    }
    return ui::ColorRole::error;
}

} // namespace

MissingFileLocationsDialog::MissingFileLocationsDialog(const QList<ContentItem>& items, UpdateLocation update,
                                                       QWidget* parent)
    : QWidget(parent), m_items(items), m_update(std::move(update)) {
    setObjectName(QStringLiteral("missing_file_locations"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_text = new QLabel(missingFilesText(int(items.size())), this);
    m_text->setObjectName(QStringLiteral("missing_files_text"));
    m_text->setWordWrap(true);
    m_text->setProperty("textRole", QStringLiteral("secondary"));
    m_text->setProperty("textStyle", QStringLiteral("bodyMedium"));
    column->addWidget(m_text);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(8);
    for (const ContentItem& item : items) {
        // Every card uses the same object names for its parts. That works because lookups start
        // from one card, found by id in m_cards, and not from the dialog.
        auto* card = new QFrame(list);
        card->setObjectName(QStringLiteral("missing_file_card"));
        card->setProperty("surface", QStringLiteral("card"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        auto* icon = new ui::icons::IconLabel(icons::kMissing, 24, colorFor(ItemState::missing), card);
        icon->setObjectName(QStringLiteral("missing_file_state"));
        row->addWidget(icon);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto* title = new ui::ElidedLabel(item.title, card);
        title->setProperty("textStyle", QStringLiteral("titleSmall"));
        texts->addWidget(title);
        auto* path = new ui::ElidedLabel(item.docPath, card);
        path->setProperty("textRole", QStringLiteral("secondary"));
        path->setProperty("textStyle", QStringLiteral("bodySmall"));
        texts->addWidget(path);
        row->addLayout(texts, 1);
        auto* skip = new ui::TextButton(QStringLiteral("Skip"), card);
        skip->setObjectName(QStringLiteral("missing_file_skip"));
        // The id is copied because item is only a reference into the caller's list, while the
        // button lives on. The call needs this-> since the local button hides the method of the
        // same name.
        connect(skip, &QPushButton::clicked, this, [this, id = item.id] { this->skip(id); });
        row->addWidget(skip);
        auto* upd = new QPushButton(QStringLiteral("Update"), card);
        upd->setObjectName(QStringLiteral("missing_file_update"));
        upd->setCursor(Qt::PointingHandCursor);
        // The tonal filled style: the secondary container's colours.
        upd->setProperty("variant", QStringLiteral("tonal"));
        upd->setProperty("density", QStringLiteral("dense"));
        connect(upd, &QPushButton::clicked, this, [this, id = item.id] { this->update(id); });
        row->addWidget(upd);
        listLayout->addWidget(card);
        m_cards.insert(item.id, card);
    }
    // Takes the spare height, so a few cards stay at the top and are not stretched.
    listLayout->addStretch(1);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // Tall enough for a few cards, scrolling beyond.
    scroll->setMinimumHeight(std::min<int>(int(items.size()), 4) * 64);
}

// An updated item counts as updated whatever else is recorded. An id in neither set is missing,
// even one with no card.
MissingFileLocationsDialog::ItemState MissingFileLocationsDialog::state(const QString& id) const {
    if (m_updated.contains(id)) return ItemState::updated;
    if (m_skipped.contains(id)) return ItemState::skipped;
    return ItemState::missing;
}

QAbstractButton* MissingFileLocationsDialog::skipButton(const QString& id) const {
    QWidget* card = m_cards.value(id);
    auto* b = card ? card->findChild<QAbstractButton*>(QStringLiteral("missing_file_skip")) : nullptr;
    // isHidden tells whether the button itself was hidden by refreshCard. isVisible would also be
    // false while the dialog is not on screen yet, and the button would seem gone.
    return b && !b->isHidden() ? b : nullptr;
}

QAbstractButton* MissingFileLocationsDialog::updateButton(const QString& id) const {
    QWidget* card = m_cards.value(id);
    auto* b = card ? card->findChild<QAbstractButton*>(QStringLiteral("missing_file_update")) : nullptr;
    return b && !b->isHidden() ? b : nullptr;
}

// Gives 0 for an id without a card.
char32_t MissingFileLocationsDialog::iconOf(const QString& id) const {
    QWidget* card = m_cards.value(id);
    auto* icon = card ? card->findChild<ui::icons::IconLabel*>(QStringLiteral("missing_file_state")) : nullptr;
    return icon ? icon->codePoint() : 0;
}

// An item that is done, or whose update is still running, cannot be skipped, so it does not end up
// both skipped and updated.
void MissingFileLocationsDialog::skip(const QString& id) {
    if (state(id) != ItemState::missing || m_pending.contains(id)) return;
    m_skipped.insert(id);
    refreshCard(id);
}

// Starts the relink and leaves the result to the callback, which may come at once or later. Until
// then the item still counts as missing but its buttons are disabled.
void MissingFileLocationsDialog::update(const QString& id) {
    if (state(id) != ItemState::missing || m_pending.contains(id) || !m_update) return;
    // Has to come before m_update, which may answer before it returns, as the callback in
    // showMissingFileLocations does. Marked afterwards, the item would stay pending with its
    // buttons disabled.
    m_pending.insert(id);
    refreshCard(id);
    QPointer<MissingFileLocationsDialog> self(this);
    try {
        m_update(id, [self, id](bool relinked) {
            // The answer can arrive after the dialog is gone.
            if (!self) return;
            self->m_pending.remove(id);
            // With false the item stays missing and refreshCard enables its buttons again, so the
            // user can try once more or skip it.
            if (relinked) self->m_updated.insert(id);
            self->refreshCard(id);
        });
    } catch (...) {
        // Left missing, with its buttons.
        if (self) {
            m_pending.remove(id);
            refreshCard(id);
        }
    }
}

// Brings one card in line with the sets, so callers change the sets first. An id without a card
// returns early and emits nothing.
void MissingFileLocationsDialog::refreshCard(const QString& id) {
    QWidget* card = m_cards.value(id);
    if (!card) return;
    const ItemState s = state(id);
    if (auto* icon = card->findChild<ui::icons::IconLabel*>(QStringLiteral("missing_file_state")))
        icon->setGlyph(iconFor(s), 24, colorFor(s));
    const bool open = s == ItemState::missing;
    for (const char* name : {"missing_file_skip", "missing_file_update"})
        if (auto* b = card->findChild<QAbstractButton*>(name)) {
            // Both buttons go once the item is updated or skipped. While an update runs they stay
            // in place, only disabled, so the card does not jump.
            b->setVisible(open);
            b->setEnabled(!m_pending.contains(id));
        }
    // Sent after each refresh, also when the answer is the same as before; a listener should be
    // able to take a repeat.
    emit finishedChanged(isFinished());
}

MissingFileLocationsDialog* showMissingFileLocationsDialog(QWidget* context, const QList<ContentItem>& items,
                                                           UpdateLocation update) {
    auto* dialog = new MissingFileLocationsDialog(items, std::move(update));
    auto* cancel = new ui::TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("missing_files_cancel"));
    auto* done = new ui::FilledButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("missing_files_done"));
    // Set by hand here because finishedChanged is not sent until a card is refreshed. After that
    // the connection below keeps exactly one of the two buttons shown.
    done->setVisible(dialog->isFinished());
    cancel->setVisible(!dialog->isFinished());
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { closePresented(cancel); });
    QObject::connect(done, &QPushButton::clicked, done, [done] { closePresented(done); });
    QObject::connect(dialog, &MissingFileLocationsDialog::finishedChanged, cancel, [cancel, done](bool finished) {
        cancel->setVisible(!finished);
        done->setVisible(finished);
    });
    Presentation p{QStringLiteral("Update Missing File Locations"), dialog, {cancel, done}, false, false, true};
    p.contentWidth = MissingFileLocationsDialog::kContentWidth;
    present(context, std::move(p), {});
    return dialog;
}

// Returns null when there is nothing to show or the context is not on screen, so callers have to
// check the result. The picker is held by reference in the callback and has to outlive the dialog.
MissingFileLocationsDialog* showMissingFileLocations(QWidget* context, ContentHubNotifier& hub, FilePicker& picker) {
    QList<ContentItem> items;
    QStringList ids(hub.state().missingFileIds.cbegin(), hub.state().missingFileIds.cend());
    // Gives the cards the same order on each opening, whatever order the hub's collection is read
    // in.
    ids.sort();
    // An id the hub no longer finds an item for gets no card and is left out of the count in the
    // text.
    for (const QString& id : ids)
        if (const auto item = hub.findContentById(id)) items << *item;
    if (items.isEmpty() || !context || !context->isVisible()) return nullptr;
    // The dialog can outlast the hub. The callback checks this pointer before relinkItem, and
    // reports false if the hub is gone, leaving the item missing.
    QPointer<ContentHubNotifier> alive(&hub);
    return showMissingFileLocationsDialog(context, items, [alive, &picker](const QString& id, auto done) {
        done(alive && relinkItem(*alive, picker, id));
    });
}

MissingFileLocationsDialog* showMissingFileLocations(QWidget* context, state::Container& container) {
    return showMissingFileLocations(context, container.read(state::contentHubProvider),
                                    container.read(state::importContextProvider).context().picker);
}

} // namespace penmark::import
