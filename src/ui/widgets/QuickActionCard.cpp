/*
 * Builds a fixed column of icon, title and wrapping description, and leaves the click behaviour to
 * the base class. Each measure comes from a Look, and colours and fonts reach the labels as
 * dynamic properties that the style sheet matches. The labels hold the texts, so the title and
 * description getters read them back from there.
 */
#include "ui/widgets/QuickActionCard.h"

#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace penmark::ui {

QuickActionCard::QuickActionCard(char32_t icon, const QString& title, const QString& description, QWidget* parent)
    : QuickActionCard(icon, title, description, tileLook(), parent) {}

// The constructor without a Look delegates here. The labels and the layout are children of the
// card and are freed with it.
QuickActionCard::QuickActionCard(char32_t icon, const QString& title, const QString& description, const Look& look,
                                 QWidget* parent)
    : ClickableSurface(parent), m_icon(icon) {
    setObjectName(QStringLiteral("quick_action_card"));
    // Hovered and focused look alike, so the keyboard shows where it is.
    setProperty("surface", QStringLiteral("actionCard"));
    setAccessibleName(title + QStringLiteral(": ") + description);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The padding counts from the outer edge, the 1 px border included.
    setContentsMargins(1, 1, 1, 1);
    // One pixel of the padding already went into the widget's own margins: a padding of 16 leaves
    // 15 for the layout, the roomy 21 leaves 20.
    const int inset = look.padding - 1;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);
    column->addWidget(new icons::IconLabel(icon, look.iconSize, ColorRole::primary, this), 0, Qt::AlignLeft);
    column->addSpacing(look.iconGap);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("quick_action_title"));
    m_title->setProperty("textStyle", QStringLiteral("titleMedium"));
    m_title->setProperty("textWeight", QStringLiteral("semibold"));
    column->addWidget(m_title);
    column->addSpacing(look.titleGap);
    m_description = new QLabel(description, this);
    m_description->setObjectName(QStringLiteral("quick_action_description"));
    m_description->setWordWrap(true);
    m_description->setProperty("textStyle", QString::fromLatin1(look.descriptionStyle));
    m_description->setProperty("textRole", colorRoleName(look.descriptionRole));
    column->addWidget(m_description);
}

void QuickActionCard::setTileWidth(int width) {
    if (width > 0) {
        // This sets the minimum and the maximum width alike, so the other branch has to release
        // both; resetting one alone would still hold the card at or beyond its old width.
        setFixedWidth(width);
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

QString QuickActionCard::title() const { return m_title->text(); }
QString QuickActionCard::description() const { return m_description->text(); }

} // namespace penmark::ui
