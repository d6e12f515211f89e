#include "ui/widgets/QuickActionCard.h"

#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace penmark::ui {

QuickActionCard::QuickActionCard(char32_t icon, const QString& title, const QString& description, QWidget* parent)
    : ClickableSurface(parent), m_icon(icon) {
    setObjectName(QStringLiteral("quick_action_card"));
    setProperty("surface", QStringLiteral("actionCard"));
    setAccessibleName(title + QStringLiteral(": ") + description);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addWidget(new icons::IconLabel(icon, kIconSize, ColorRole::primary, this), 0, Qt::AlignLeft);
    column->addSpacing(12);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("quick_action_title"));
    m_title->setProperty("textStyle", QStringLiteral("titleMedium"));
    m_title->setProperty("textWeight", QStringLiteral("semibold"));
    column->addWidget(m_title);
    column->addSpacing(8);
    m_description = new QLabel(description, this);
    m_description->setObjectName(QStringLiteral("quick_action_description"));
    m_description->setWordWrap(true);
    m_description->setProperty("textStyle", QStringLiteral("bodySmall"));
    m_description->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_description);
}

void QuickActionCard::setTileWidth(int width) {
    if (width > 0) {
        setFixedWidth(width);
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

QString QuickActionCard::title() const { return m_title->text(); }
QString QuickActionCard::description() const { return m_description->text(); }

} // namespace penmark::ui
