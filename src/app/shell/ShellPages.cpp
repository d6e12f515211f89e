/*
 * Builds two fixed pages, each a vertical column whose content stays in the middle of the page.
 * All the work is in the constructors; the labels and the icon are children of their page, which
 * destroys them with itself. No font is set here: the text looks are written as dynamic properties
 * on the labels.
 */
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
    // This stretch and the one after the label share the spare height evenly; with only one of
    // them the title would sit at an edge.
    column->addStretch(1);
    m_title->setProperty("textStyle", QStringLiteral("headlineMedium"));
    m_title->setProperty("textWeight", QStringLiteral("semibold"));
    column->addWidget(m_title);
    column->addStretch(1);
}

QString TitlePage::title() const { return m_title->text(); }

CharacterHubPlaceholder::CharacterHubPlaceholder(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    auto* icon = new icons::IconLabel(icons::characterHub, 120, {}, this);
    icon->setGlyph(icons::characterHub, 120, ColorRole::primary, 0.3);
    // setGlyph needs the IconLabel type, hence the local pointer; the member is a plain QWidget.
    m_icon = icon;
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    m_heading = new QLabel(QStringLiteral("Character Hub"), this);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setProperty("textStyle", QStringLiteral("headlineMedium"));
    m_heading->setProperty("textWeight", QStringLiteral("semibold"));
    column->addWidget(m_heading);
    column->addSpacing(12);
    m_subtitle = new QLabel(QStringLiteral("Coming Soon"), this);
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setProperty("textStyle", QStringLiteral("titleLarge"));
    m_subtitle->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_subtitle);
    column->addStretch(1);
}

} // namespace penmark::shell
