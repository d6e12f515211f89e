#include "app/shell/ShellPages.h"

#include "ui/Icons.h"
#include "ui/ThemeManager.h"

#include <QLabel>
#include <QVBoxLayout>

namespace penmark::shell {

using namespace ui;

TitlePage::TitlePage(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("page_title"));
    m_title->setAlignment(Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(m_title);
    column->addStretch(1);
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, &TitlePage::refresh);
    refresh();
}

QString TitlePage::title() const { return m_title->text(); }

void TitlePage::refresh() {
    const AppTheme& t = currentTheme();
    QFont f = t.text.headlineMedium.font(font());
    f.setWeight(QFont::DemiBold);
    m_title->setFont(f);
}

CharacterHubPlaceholder::CharacterHubPlaceholder(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    auto* icon = new icons::IconLabel(icons::characterHub, 120, {}, this);
    m_icon = icon;
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    m_heading = new QLabel(QStringLiteral("Character Hub"), this);
    m_heading->setAlignment(Qt::AlignCenter);
    column->addWidget(m_heading);
    column->addSpacing(12);
    m_subtitle = new QLabel(QStringLiteral("Coming Soon"), this);
    m_subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(m_subtitle);
    column->addStretch(1);
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, &CharacterHubPlaceholder::refresh);
    refresh();
}

void CharacterHubPlaceholder::refresh() {
    const AppTheme& t = currentTheme();
    static_cast<icons::IconLabel*>(m_icon)->setGlyph(icons::characterHub, 120, withOpacity(t.colors.primary, 0.3));
    QFont heading = t.text.headlineMedium.font(font());
    heading.setWeight(QFont::DemiBold);
    m_heading->setFont(heading);
    m_subtitle->setFont(t.text.titleLarge.font(font()));
    m_subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(withOpacity(t.colors.onSurface, 0.6))));
}

} // namespace penmark::shell
