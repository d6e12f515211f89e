#include "hub/EmptyLibraryPanel.h"

#include "hub/HubPanels.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/EmptyState.h"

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

// ------------------------------------------------------------------ card

QuickActionCard::QuickActionCard(char32_t icon, const QString& title, const QString& subtitle, QWidget* parent)
    : ClickableSurface(parent) {
    setObjectName(QStringLiteral("quick_action_card"));
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    // Hovered and focused look alike, so the keyboard shows where it is.
    setProperty("surface", QStringLiteral("actionCard"));
    // Inside the 1 px border of the card's rule.
    setContentsMargins(1, 1, 1, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(new icons::IconLabel(icon, 32, ColorRole::primary, this), 0, Qt::AlignLeft);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("quick_action_title"));
    m_title->setProperty("textStyle", QStringLiteral("titleMedium"));
    m_title->setProperty("textWeight", QStringLiteral("semibold"));
    column->addWidget(m_title);
    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setObjectName(QStringLiteral("quick_action_subtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setProperty("textStyle", QStringLiteral("bodyMedium"));
    m_subtitle->setProperty("textRole", colorRoleName(ColorRole::onSurfaceVariant));
    column->addWidget(m_subtitle);
}

QString QuickActionCard::title() const { return m_title->text(); }
QString QuickActionCard::subtitle() const { return m_subtitle->text(); }

// ----------------------------------------------------------------- panel

EmptyLibraryPanel::EmptyLibraryPanel(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("empty_library_panel"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* content = new EmptyState(kEmptyShelfIcon, QStringLiteral("Your Library is Empty"),
                                   QStringLiteral("Get started by importing your documents, books, and research "
                                                  "materials."),
                                   this);
    m_state = content;
    content->setAutoFillBackground(false);

    m_cardBox = new QWidget(content);
    m_cardBox->setMaximumWidth(600);
    m_cardRow = new QBoxLayout(QBoxLayout::LeftToRight, m_cardBox);
    m_cardRow->setContentsMargins(0, 0, 0, 0);
    m_cardRow->setSpacing(16);
    m_cards << new QuickActionCard(kImportDocumentsIcon, QStringLiteral("Import Documents"),
                                   QStringLiteral("Select individual files to add"), m_cardBox)
            << new QuickActionCard(kImportFolderIcon, QStringLiteral("Import Folder"),
                                   QStringLiteral("Scan entire folders at once"), m_cardBox);
    for (QuickActionCard* card : m_cards) {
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
    for (const auto& [icon, tip] : tips) {
        auto* line = new TipLine(icon, tip, tipsBox);
        tipsColumn->addWidget(line);
        m_tips << line;
    }
    content->addContent(tipsBox);
    setWidget(content);
    placeCards();
}

QStringList EmptyLibraryPanel::tips() const {
    QStringList out;
    for (TipLine* t : m_tips) out << t->text();
    return out;
}

bool EmptyLibraryPanel::cardsStacked() const { return m_cardRow->direction() == QBoxLayout::TopToBottom; }

void EmptyLibraryPanel::placeCards() {
    const int available = std::min(600, viewport()->width() - 48);
    m_cardRow->setDirection(available >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_cardBox->setFixedWidth(std::max(200, available));
    m_tipsBox->setFixedWidth(std::max(200, available));
}

void EmptyLibraryPanel::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    placeCards();
}

} // namespace penmark::hub
