/*
 * Fills a scroll area with one column: the invitation, a pair of import cards and a box of tips.
 * The constructor builds the widgets once, and placeCards then fits them to the viewport, there
 * and after every resize. Both cards forward their click to the same signal, so whoever listens
 * decides what importing means.
 */
#include "hub/EmptyLibraryPanel.h"

#include "hub/HubPanels.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/QuickActionCard.h"

#include <QBoxLayout>
#include <QLabel>

namespace penmark::hub {

using namespace ui;

namespace {
constexpr char32_t kEmptyShelfIcon = 0xF160;
constexpr char32_t kImportDocumentsIcon = 0xF478;
constexpr char32_t kImportFolderIcon = 0xF091;
constexpr char32_t kTipsIcon = 0xF0681;
} // namespace

// ----------------------------------------------------------------- panel

EmptyLibraryPanel::EmptyLibraryPanel(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("empty_library_panel"));
    // Lets the content follow the viewport's size, so that scroll bars appear when the content's
    // minimum no longer fits.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* content = new EmptyState(kEmptyShelfIcon, QStringLiteral("Your Library is Empty"),
                                   QStringLiteral("Get started by importing your documents, books, and research "
                                                  "materials."),
                                   this);
    m_state = content;
    content->setAutoFillBackground(false);

    m_cardBox = new QWidget(content);
    // An upper bound that matches the 600 in placeCards, which later sets the exact width.
    m_cardBox->setMaximumWidth(600);
    m_cardRow = new QBoxLayout(QBoxLayout::LeftToRight, m_cardBox);
    m_cardRow->setContentsMargins(0, 0, 0, 0);
    m_cardRow->setSpacing(16);
    // The order here is the order on screen and in importCards().
    const QList<std::tuple<char32_t, QString, QString>> cards = {
        {kImportDocumentsIcon, QStringLiteral("Import Documents"), QStringLiteral("Select individual files to add")},
        {kImportFolderIcon, QStringLiteral("Import Folder"), QStringLiteral("Scan entire folders at once")}};
    for (const auto& [icon, title, subtitle] : cards) {
        auto* card = new QuickActionCard(icon, title, subtitle, QuickActionCard::roomyLook(), m_cardBox);
        // Both cards lead to the same choice: the title names it, the
        // subtitle only explains.
        card->setAccessibleName(title);
        card->setAccessibleDescription(subtitle);
        m_cards << card;
    }
    for (QuickActionCard* card : std::as_const(m_cards)) {
        // Equal stretch keeps both cards the same size, whichever has the longer text.
        m_cardRow->addWidget(card, 1);
        connect(card, &QuickActionCard::clicked, this, &EmptyLibraryPanel::importRequested);
    }
    content->addContent(m_cardBox);

    auto* tipsBox = new QFrame(content);
    m_tipsBox = tipsBox;
    tipsBox->setObjectName(QStringLiteral("quick_tips"));
    tipsBox->setMaximumWidth(600);
    tipsBox->setProperty("surface", QStringLiteral("tips"));
    auto* tipsColumn = new QVBoxLayout(tipsBox);
    // The bottom margin is smaller than the sides because each tip line brings 12 of its own below
    // it: after the last one that makes 12 + 8 = 20.
    tipsColumn->setContentsMargins(20, 16, 20, 8);
    tipsColumn->setSpacing(12);
    auto* tipsHeader = new QHBoxLayout();
    tipsHeader->setSpacing(8);
    tipsHeader->addWidget(new icons::IconLabel(kTipsIcon, 20, ColorRole::primary, tipsBox));
    auto* tipsTitle = new QLabel(QStringLiteral("Quick Tips"), tipsBox);
    tipsTitle->setObjectName(QStringLiteral("quick_tips_title"));
    tipsTitle->setProperty("textStyle", QStringLiteral("titleSmall"));
    tipsTitle->setProperty("textWeight", QStringLiteral("semibold"));
    tipsHeader->addWidget(tipsTitle, 1);
    tipsColumn->addLayout(tipsHeader);
    const QList<std::pair<char32_t, QString>> tips = {
        {0xE1FF, QStringLiteral("Double-click anywhere in the viewer to edit")},
        {0xE364, QStringLiteral("Double-click section titles to rename them")},
        {0xE567, QStringLiteral("Use full-text search to find content instantly")},
        {0xE683, QStringLiteral("Customize your view with the options menu")}};
    // The lines are kept in m_tips as well, so tips() can return their texts in the order shown.
    for (const auto& [icon, tip] : tips) {
        auto* line = new TipLine(icon, tip, tipsBox);
        tipsColumn->addWidget(line);
        m_tips << line;
    }
    content->addContent(tipsBox);
    setWidget(content);
    // Needs the card row, the card box and the tips box, so it comes after all of them are built.
    placeCards();
}

QStringList EmptyLibraryPanel::tips() const {
    QStringList out;
    for (TipLine* t : m_tips) out << t->text();
    return out;
}

// Read from the layout itself, so there is no separate flag that could disagree with it.
bool EmptyLibraryPanel::cardsStacked() const { return m_cardRow->direction() == QBoxLayout::TopToBottom; }

// Takes 48 off the viewport's width and stops at 600. A viewport of 700 gives 600 and cards side
// by side; 500 gives 452, below kSideBySideWidth, and the cards stack. The cards turn at a
// viewport of 568.
void EmptyLibraryPanel::placeCards() {
    const int available = std::min(600, viewport()->width() - 48);
    m_cardRow->setDirection(available >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Never narrower than 200: a viewport of 230 would leave 182, so the boxes keep 200 and the
    // area scrolls. Cards and tips get the same width so that their edges line up.
    m_cardBox->setFixedWidth(std::max(200, available));
    m_tipsBox->setFixedWidth(std::max(200, available));
}

void EmptyLibraryPanel::resizeEvent(QResizeEvent* e) {
    // The base class handles the resize first, then the cards are placed by the viewport's new
    // width.
    QScrollArea::resizeEvent(e);
    placeCards();
}

} // namespace penmark::hub
