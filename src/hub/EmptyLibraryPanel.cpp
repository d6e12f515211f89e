#include "hub/EmptyLibraryPanel.h"

#include "hub/HubPanels.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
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
    const AppTheme& t = currentTheme();
    // Inside the 1 px border of the card's rule.
    setContentsMargins(1, 1, 1, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(new icons::IconLabel(icon, 32, t.colors.primary, this), 0, Qt::AlignLeft);
    m_title = new QLabel(title, this);
    QFont tf = t.text.titleMedium.font(font());
    tf.setWeight(QFont::DemiBold);
    m_title->setFont(tf);
    column->addWidget(m_title);
    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(t.text.bodyMedium.font(font()));
    m_subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(t.colors.onSurfaceVariant)));
    column->addWidget(m_subtitle);
    // Hovered and focused look alike, so the keyboard shows where it is.
    setStyleSheet(QStringLiteral("#quick_action_card { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                 "#quick_action_card[hovered=\"true\"], #quick_action_card[keyboardFocus=\"true\"] "
                                 "{ background: %3; border: 1px solid %4; }")
                      .arg(cssColor(t.colors.surfaceContainerLow), cssColor(t.colors.outlineVariant),
                           cssColor(t.colors.surfaceContainerHigh), cssColor(withOpacity(t.colors.primary, 0.4))));
}

QString QuickActionCard::title() const { return m_title->text(); }
QString QuickActionCard::subtitle() const { return m_subtitle->text(); }

// ----------------------------------------------------------------- panel

EmptyLibraryPanel::EmptyLibraryPanel(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("empty_library_panel"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    const AppTheme& t = currentTheme();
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
    tipsBox->setStyleSheet(QStringLiteral("#quick_tips { background: %1; border-radius: 12px; }")
                               .arg(cssColor(withOpacity(t.colors.primary, 0.05))));
    auto* tipsColumn = new QVBoxLayout(tipsBox);
    tipsColumn->setContentsMargins(20, 16, 20, 8);
    tipsColumn->setSpacing(12);
    auto* tipsHeader = new QHBoxLayout();
    tipsHeader->setSpacing(8);
    tipsHeader->addWidget(new icons::IconLabel(kTipsIcon, 20, t.colors.primary, tipsBox));
    auto* tipsTitle = new QLabel(QStringLiteral("Quick Tips"), tipsBox);
    QFont tt = t.text.titleSmall.font(font());
    tt.setWeight(QFont::DemiBold);
    tipsTitle->setFont(tt);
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
