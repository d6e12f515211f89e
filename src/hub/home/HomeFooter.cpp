/*
 * Lays out two labels with a heart glyph between them, centred by equal stretches at both ends,
 * and names the whole line for assistive tools.
 */
#include "hub/home/HomeFooter.h"

#include "hub/home/HomeIcons.h"
#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace penmark::hub {

HomeFooter::HomeFooter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("home_footer"));
    // The heart is an icon glyph without words of its own, so the row carries the full sentence,
    // in which text() says "love".
    setAccessibleName(text());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(4);
    row->addStretch(1);
    auto words = [this](const QString& t) {
        auto* l = new QLabel(t, this);
        l->setProperty("textStyle", QStringLiteral("bodySmall"));
        l->setProperty("textRole", QStringLiteral("onSurfaceVariant"));
        return l;
    };
    row->addWidget(words(QStringLiteral("Made with")));
    row->addWidget(new ui::icons::IconLabel(homeicons::heart, 16, ui::ColorRole::primary, this));
    row->addWidget(words(QStringLiteral("for writers.")));
    row->addStretch(1);
}

QString HomeFooter::text() const { return QStringLiteral("Made with love for writers"); }

} // namespace penmark::hub
