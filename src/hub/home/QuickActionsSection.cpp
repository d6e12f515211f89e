#include "hub/home/QuickActionsSection.h"

#include "ui/SnackBarSink.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/FlowLayout.h"
#include "ui/widgets/QuickActionCard.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace penmark::hub {

QuickActionsSection::QuickActionsSection(const QList<shell::HomeEntry>& entries, shell::HomeActions actions,
                                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("quick_actions"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* title = new QLabel(QStringLiteral("Quick Actions"), this);
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    title->setProperty("textWeight", QStringLiteral("semibold"));
    column->addWidget(title);
    auto* box = new QWidget(this);
    auto* flow = new ui::FlowLayout(box, 16, 16);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const shell::HomeEntry& entry : entries) {
        auto* card = new ui::QuickActionCard(entry.icon, entry.title, entry.description, box);
        card->setObjectName(QStringLiteral("quick_action_") + entry.id);
        connect(card, &ui::QuickActionCard::clicked, this, [this, entry, actions] {
            shell::runHomeEntryAction(this, entry, actions, [](const QString& t) { ui::showSnackBar(t); });
        });
        // A card taller than its own content keeps the content's gaps and
        // takes the rest below the description.
        if (auto* inner = qobject_cast<QBoxLayout*>(card->layout())) inner->addStretch(1);
        flow->addWidget(card);
        m_cards << card;
    }
    column->addWidget(box);
    // A new font scale wraps the descriptions anew; the style sheet reaches
    // the labels after the signal, hence the turn of the event loop.
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this,
            [this] { QTimer::singleShot(0, this, &QuickActionsSection::equaliseHeights); });
}

void QuickActionsSection::setTileWidth(int width) {
    m_tileWidth = width;
    for (ui::QuickActionCard* card : std::as_const(m_cards)) card->setTileWidth(width);
    equaliseHeights();
}

void QuickActionsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    equaliseHeights();
}

void QuickActionsSection::equaliseHeights() {
    if (m_tileWidth <= 0) return;
    // The height a card needs at its width: its own size hint measures the
    // description at a width of its choosing, which differs card to card.
    int tallest = 0;
    for (ui::QuickActionCard* card : std::as_const(m_cards)) {
        card->ensurePolished();
        for (QWidget* child : card->findChildren<QWidget*>()) child->ensurePolished();
        card->setMinimumHeight(0);
        card->setMaximumHeight(QWIDGETSIZE_MAX);
        const int h = card->hasHeightForWidth() ? card->heightForWidth(m_tileWidth) : card->sizeHint().height();
        tallest = std::max(tallest, h);
    }
    for (ui::QuickActionCard* card : std::as_const(m_cards)) card->setFixedHeight(tallest);
}

} // namespace penmark::hub
