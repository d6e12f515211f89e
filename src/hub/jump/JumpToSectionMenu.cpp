/*
 * Offers a list of sections in a pop-up under a clickable box and hands the chosen section's id to
 * a callback. One model lives as long as the box and is refilled when the hub, the hide-empty
 * setting or the current page changes; the pop-up and its view are made for each opening and
 * merely borrow the model. An open list therefore follows those changes and fits its height again
 * after each model reset.
 */
#include "hub/jump/JumpToSectionMenu.h"

#include "app/hub/HubProviders.h"
#include "app/state/Providers.h"
#include "hub/jump/JumpListModel.h"
#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QVBoxLayout>

namespace penmark::hub {

namespace {
constexpr char32_t kDropDownIcon = 0xE098;
constexpr int kLeastListHeight = 40;
constexpr int kMostListHeight = 300;
}

JumpToSectionMenu::JumpToSectionMenu(state::Container& c, std::function<void(const QString&)> openSection,
                                     QWidget* parent)
    : ui::ClickableSurface(parent), m_c(c), m_hub(c.read(state::contentHubProvider)),
      m_openSection(std::move(openSection)) {
    setObjectName(QStringLiteral("jump_to_section"));
    setProperty("surface", QStringLiteral("card"));
    setToolTip(kJumpToTooltip);
    setAccessibleName(kJumpToTooltip);
    setMinimumWidth(140);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    auto* label = new QLabel(kJumpToLabel, this);
    label->setProperty("textStyle", QStringLiteral("bodyMedium"));
    row->addWidget(label, 1);
    row->addWidget(new ui::icons::IconLabel(kDropDownIcon, 20, ui::ColorRole::onSurfaceVariant, this));

    m_model = new JumpListModel(this);
    connect(this, &QAbstractButton::clicked, this, &JumpToSectionMenu::openList);
    connect(&m_hub, &state::HolderBase::changed, this, &JumpToSectionMenu::refresh);
    connect(&c.read(state::hideEmptySectionsProvider), &state::HolderBase::changed, this,
            &JumpToSectionMenu::refresh);
    connect(&c.read(state::currentPageIdProvider), &state::HolderBase::changed, this, &JumpToSectionMenu::refresh);
    refresh();
}

// Passing an empty function goes back to the current page's sections.
void JumpToSectionMenu::setSectionOrder(std::function<QStringList()> order) {
    m_order = std::move(order);
    refresh();
}

void JumpToSectionMenu::refresh() {
    const bool hideEmpty = m_c.value(state::hideEmptySectionsProvider);
    m_model->setEntries(m_order ? jumpToSectionEntries(m_hub.state(), m_order(), hideEmpty)
                                : jumpToSectionEntries(m_hub.state(), m_c.value(state::currentPageIdProvider), hideEmpty));
}

void JumpToSectionMenu::openList() {
    // The guarded pointer turns null when the pop-up is deleted, so this blocks a second pop-up
    // while the first still exists.
    if (m_popup) return;
    // The order comes from a function that gives no signal when its result changes, so it is asked
    // again at each opening.
    refresh();
    auto* popup = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
    popup->setObjectName(QStringLiteral("jump_to_section_popup"));
    popup->setProperty("surface", QStringLiteral("popup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* box = new QVBoxLayout(popup);
    box->setContentsMargins(1, 4, 1, 4);
    auto* list = new QListView(popup);
    list->setObjectName(QStringLiteral("jump_to_section_list"));
    list->setProperty("surface", QStringLiteral("popupList"));
    list->setModel(m_model);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setUniformItemSizes(true);
    list->setMouseTracking(true);
    box->addWidget(list);
    connect(list, &QListView::clicked, this,
            [this](const QModelIndex& index) { choose(index.data(Qt::UserRole).toString()); });
    // Covers choosing from the keyboard, such as with Enter on the current row.
    connect(list, &QListView::activated, this,
            [this](const QModelIndex& index) { choose(index.data(Qt::UserRole).toString()); });
    popup->setMinimumWidth(250);
    popup->setMaximumWidth(350);
    // The pop-up is as wide as the box within its limits: a box 140 wide gives 250, one of 300
    // gives 300, one of 500 gives 350.
    popup->resize(std::clamp(width(), 250, 350), popup->height());
    // The list as high as its rows, up to 300, then it scrolls; it follows
    // rows coming and going while open.
    const auto fit = [list, popup] {
        const int rows = list->model()->rowCount();
        const int rowHeight = rows > 0 ? list->sizeHintForRow(0) : 0;
        // Without a frame, 5 rows of 24 give 120 and 20 rows give 480, cut to 300; an empty list
        // still gets 40.
        list->setFixedHeight(std::clamp(rows * rowHeight + 2 * list->frameWidth(), kLeastListHeight, kMostListHeight));
        popup->adjustSize();
    };
    // With the pop-up as context the connection ends with it, so the captured pointers are not
    // used after its deletion.
    connect(m_model, &QAbstractItemModel::modelReset, popup, fit);
    // The style has to be applied before the rows are measured, or the first height could come
    // from the wrong font or padding.
    list->ensurePolished();
    fit();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* shown = screen()) {
        const QRect room = shown->availableGeometry();
        // The right edge of a QRect is left + width - 1, hence the + 1. On a screen from 0 to
        // 1919, a pop-up 300 wide wanted at 1800 moves to 1620. The left edge wins if the pop-up
        // is wider than the screen.
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - popup->width())));
    }
    popup->move(at);
    m_popup = popup;
    m_list = list;
    popup->show();
    list->setFocus();
}

void JumpToSectionMenu::choose(const QString& sectionId) {
    // The pop-up closes before the callback runs, so whatever the callback opens does not compete
    // with it. An empty id just closes the list.
    if (m_popup) m_popup->close();
    if (!sectionId.isEmpty() && m_openSection) m_openSection(sectionId);
}

} // namespace penmark::hub
