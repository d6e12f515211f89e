#include "library/search/LibrarySearchBar.h"

#include "app/hub/HubProviders.h"
#include "app/hub/LibraryCatalog.h"
#include "app/hub/LibrarySearch.h"
#include "app/hub/Steps.h"
#include "app/state/Providers.h"
#include "library/search/SearchTagsDialog.h"
#include "library/search/SuggestionPopup.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/ClickableSurface.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/SearchField.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

namespace penmark::library {

namespace {
constexpr char32_t kDropDownIcon = 0xE5C5;
constexpr char32_t kAddIcon = 0xE145;
constexpr char32_t kRemoveIcon = ui::icons::close;
constexpr char32_t kClearIcon = 0xE14C;
constexpr int kChipTextWidth = 150;
constexpr int kLeastFieldWidth = 24;

QToolButton* iconButton(char32_t icon, const QString& tip, int size, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setProperty("variant", QStringLiteral("bare"));
    ui::icons::setIcon(b, icon, size, ui::ColorRole::onSurfaceVariant);
    b->setIconSize(QSize(size, size));
    return b;
}
} // namespace

LibrarySearchBar::LibrarySearchBar(state::Container& c, QWidget* parent) : QFrame(parent), m_c(c) {
    setObjectName(QStringLiteral("library_search_bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_field = new ui::SearchField(this);
    row->addWidget(m_field);

    // The field menu, then a thin rule, before the magnifier: kept close,
    // so that beside the narrow rail the hint still shows whole.
    m_field->layout()->setContentsMargins(8, 0, 8, 0);
    auto* lead = new QWidget(m_field);
    auto* leadRow = new QHBoxLayout(lead);
    leadRow->setContentsMargins(0, 0, 0, 0);
    leadRow->setSpacing(4);
    m_fieldButton = new QToolButton(lead);
    m_fieldButton->setObjectName(QStringLiteral("search_field_button"));
    m_fieldButton->setToolTip(QStringLiteral("Search Field"));
    m_fieldButton->setAutoRaise(true);
    m_fieldButton->setCursor(Qt::PointingHandCursor);
    m_fieldButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_fieldButton->setLayoutDirection(Qt::RightToLeft); // the arrow after the label
    m_fieldButton->setProperty("variant", QStringLiteral("bare"));
    m_fieldButton->setProperty("textStyle", QStringLiteral("labelLarge"));
    ui::icons::setIcon(m_fieldButton, kDropDownIcon, 18, ui::ColorRole::onSurfaceVariant);
    m_fieldMenu = new QMenu(m_fieldButton);
    m_fieldMenu->setObjectName(QStringLiteral("search_field_menu"));
    for (const SearchField f : kSearchFieldsInMenuOrder) {
        QAction* a = m_fieldMenu->addAction(searchFieldLabel(f));
        a->setData(int(f));
        connect(a, &QAction::triggered, this, [this, f] { m_c.read(state::searchFieldProvider).set(f); });
    }
    connect(m_fieldButton, &QToolButton::clicked, this,
            [this] { m_fieldMenu->popup(m_fieldButton->mapToGlobal(QPoint(0, m_fieldButton->height()))); });
    leadRow->addWidget(m_fieldButton);
    auto* rule = new QFrame(lead);
    rule->setProperty("surface", QStringLiteral("divider"));
    rule->setFixedSize(1, 20);
    leadRow->addWidget(rule);
    m_field->addLeadingWidget(lead);

    m_addTag = iconButton(kAddIcon, QStringLiteral("Add tag"), 20, m_field);
    m_addTag->setObjectName(QStringLiteral("search_add_tag"));
    m_addTag->hide();
    m_field->addTrailingWidget(m_addTag);

    // The tags' chips and "Clear" sit closer to one another than to the
    // field.
    m_tags = new QWidget(m_field);
    auto* tags = new QHBoxLayout(m_tags);
    tags->setContentsMargins(0, 0, 0, 0);
    tags->setSpacing(4);
    m_field->addTrailingWidget(m_tags);

    m_firstChip = new QFrame(m_tags);
    m_firstChip->setObjectName(QStringLiteral("search_tag_chip"));
    m_firstChip->setProperty("surface", QStringLiteral("tagChip"));
    auto* chip = new QHBoxLayout(m_firstChip);
    chip->setContentsMargins(8, 2, 4, 2);
    chip->setSpacing(2);
    m_firstLabel = new ui::ElidedLabel(QString(), m_firstChip);
    m_firstLabel->setMaximumWidth(kChipTextWidth);
    // The chip keeps its text's width (up to the cap) for as long as the
    // field beside it can give way: the field asks for no more than its
    // least width, so the row cuts the tag (its tooltip holds it whole) only
    // once the field is down to that, and a long tag never pushes the
    // header's controls out of a narrow window.
    m_firstLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_firstChip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_firstLabel->setProperty("textRole", QStringLiteral("onSecondaryContainer"));
    m_firstLabel->setProperty("textStyle", QStringLiteral("labelMedium"));
    chip->addWidget(m_firstLabel);
    m_removeFirst = iconButton(kRemoveIcon, QStringLiteral("Remove"), 14, m_firstChip);
    chip->addWidget(m_removeFirst);
    tags->addWidget(m_firstChip);
    connect(m_removeFirst, &QToolButton::clicked, this, [this] {
        const QStringList terms = m_c.value(state::globalSearchProvider);
        if (!terms.isEmpty()) removeSearchTag(m_c, terms.first());
    });

    // The "+N" chip is drawn as the tag chip beside it, at its height, so
    // the two read as one row of chips rather than a box in the field.
    m_moreChip = new ui::ClickableSurface(m_tags);
    m_moreChip->setObjectName(QStringLiteral("search_more_tags"));
    m_moreChip->setProperty("surface", QStringLiteral("tagChip"));
    m_moreChip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* more = new QHBoxLayout(m_moreChip);
    more->setContentsMargins(8, 0, 8, 0);
    m_moreLabel = new QLabel(m_moreChip);
    m_moreLabel->setProperty("textRole", QStringLiteral("onSecondaryContainer"));
    m_moreLabel->setProperty("textStyle", QStringLiteral("labelMedium"));
    more->addWidget(m_moreLabel);
    tags->addWidget(m_moreChip);
    connect(m_moreChip, &QAbstractButton::clicked, this, &LibrarySearchBar::openTagDialog);

    m_clear = iconButton(kClearIcon, QStringLiteral("Clear"), 18, m_tags);
    m_clear->setObjectName(QStringLiteral("search_clear_tags"));
    m_clear->setText(QStringLiteral("Clear"));
    m_clear->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tags->addWidget(m_clear);
    connect(m_clear, &QToolButton::clicked, this, [this] { clearSearchTags(m_c); });

    m_popup = new SuggestionPopup(this);
    connect(m_popup, &SuggestionPopup::chosen, this, &LibrarySearchBar::submit);

    QLineEdit* edit = m_field->lineEdit();
    edit->setObjectName(QStringLiteral("library_search_text"));
    // The header's body size, so the hint shows whole beside the narrow rail.
    edit->setProperty("textStyle", QStringLiteral("bodyMedium"));
    // In a narrow window with tags the field may come down to a caret and a
    // few letters (the text scrolls) before the first tag is cut.
    edit->setMinimumWidth(kLeastFieldWidth);
    edit->installEventFilter(this);
    connect(m_field, &ui::SearchField::textChanged, this, [this](const QString& text) {
        m_addTag->setVisible(!text.isEmpty());
        refreshSuggestions();
    });
    connect(m_field, &ui::SearchField::submitted, this, [this](const QString& text) {
        // With a suggestion highlighted, Enter takes it.
        const QString chosen = m_popup->isVisible() ? m_popup->highlightedText() : QString();
        submit(chosen.isEmpty() ? text : chosen);
    });
    connect(m_addTag, &QToolButton::clicked, this, [this] { submit(m_field->text()); });

    connect(&c.read(state::globalSearchProvider), &state::HolderBase::changed, this, &LibrarySearchBar::refreshTags);
    connect(&c.read(state::searchFieldProvider), &state::HolderBase::changed, this, &LibrarySearchBar::refreshField);
    // A font scale changes the tag chip's height.
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this, &LibrarySearchBar::matchChipHeights);
    refreshTags();
    refreshField();
}

LibrarySearchBar::~LibrarySearchBar() = default;

QLineEdit* LibrarySearchBar::lineEdit() const { return m_field->lineEdit(); }

void LibrarySearchBar::setSectionId(const std::optional<QString>& sectionId) {
    if (m_sectionId == sectionId) return;
    m_sectionId = sectionId;
    if (m_popup->isVisible()) refreshSuggestions();
}

void LibrarySearchBar::submit(const QString& text) {
    if (submitSearchText(m_c, text)) m_field->setText(QString());
}

void LibrarySearchBar::refreshTags() {
    const QStringList terms = m_c.value(state::globalSearchProvider);
    m_field->setPlaceholderText(searchHint(terms));
    m_tags->setVisible(!terms.isEmpty());
    if (!terms.isEmpty()) {
        m_firstLabel->setText(terms.first());
        m_firstChip->setToolTip(terms.first());
    }
    const std::optional<QString> more = moreTagsChipText(terms);
    m_moreChip->setVisible(more.has_value());
    m_moreLabel->setText(more.value_or(QString()));
    m_moreChip->setAccessibleName(more.value_or(QString()));
    matchChipHeights();
}

void LibrarySearchBar::matchChipHeights() { m_moreChip->setFixedHeight(m_firstChip->sizeHint().height()); }

void LibrarySearchBar::refreshField() {
    m_fieldButton->setText(searchFieldLabel(m_c.value(state::searchFieldProvider)));
    refreshSuggestions();
}

void LibrarySearchBar::refreshSuggestions() {
    const QString text = m_field->text();
    const SearchField field = m_c.value(state::searchFieldProvider);
    if (text.isEmpty() || !fieldOffersSuggestions(field) || !isVisible()) {
        m_popup->hide();
        return;
    }
    // Outside a section the suggestions come from every book, and the
    // overview has none loaded yet: the list fills in once they are.
    if (!m_sectionId) loadAllForSuggestions();
    m_popup->showFor(m_field, m_c.read(state::libraryCatalogProvider).suggestions(text, field, m_sectionId));
}

void LibrarySearchBar::loadAllForSuggestions() {
    ContentHubNotifier& hub = m_c.read(state::contentHubProvider);
    if (m_loadingAll || hub.loadStatus() != ContentHubNotifier::LoadStatus::loaded ||
        m_loadFailedAt == hub.stateVersion())
        return;
    const ContentHubState& s = hub.state();
    const bool allLoaded = std::all_of(s.orderedSections.cbegin(), s.orderedSections.cend(),
                                       [&s](const QString& id) { return s.loadedSectionIds.contains(id); });
    if (allLoaded) return;
    m_loadingAll = true;
    whenFinished<void>(this, hub.loadAllSections(), [this](const QFuture<void>& f) {
        m_loadingAll = false;
        try {
            QFuture<void>(f).waitForFinished();
        } catch (...) {
            // The loaded books still suggest; another try waits for the
            // hub to change.
            m_loadFailedAt = m_c.read(state::contentHubProvider).stateVersion();
        }
        if (m_popup->isVisible() || m_field->lineEdit()->hasFocus()) refreshSuggestions();
    });
}

bool LibrarySearchBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field->lineEdit()) {
        if (event->type() == QEvent::KeyPress && m_popup->isVisible()) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
                m_popup->moveHighlight(key->key() == Qt::Key_Down ? 1 : -1);
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                m_popup->hide();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A click on a suggestion leaves the focus in the field (the
            // list never takes it), so losing it means the writer went on.
            m_popup->hide();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void LibrarySearchBar::hideEvent(QHideEvent* event) {
    m_popup->hide();
    QFrame::hideEvent(event);
}

void LibrarySearchBar::openTagDialog() { showSearchTags(this, m_c); }

} // namespace penmark::library
