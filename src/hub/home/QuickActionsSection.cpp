#include "hub/home/QuickActionsSection.h"

#include "ui/SnackBarSink.h"
#include "ui/widgets/FlowLayout.h"
#include "ui/widgets/QuickActionCard.h"

#include <QLabel>
#include <QVBoxLayout>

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
        flow->addWidget(card);
        m_cards << card;
    }
    column->addWidget(box);
}

void QuickActionsSection::setTileWidth(int width) {
    for (ui::QuickActionCard* card : std::as_const(m_cards)) card->setTileWidth(width);
}

} // namespace penmark::hub
