/*
 * Builds the licensing page from top to bottom in its constructor: the software notice, the terms
 * of use, the way to the third-party licences and a contact line. The frame comes from
 * buildHelpPage and the texts from the lists beside it, so this code decides only layout and
 * style. The component licences are not on the page itself; a button opens them in a dialog over
 * it.
 */
#include "editing/help/LicenseTermsPage.h"

#include "app/settings/SettingsActions.h"
#include "BuildInfo.h"
#include "editing/help/HelpPages.h"
#include "editing/settings/SettingsIcons.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/CardFrame.h"

#include <QDate>
#include <QLabel>
#include <QVBoxLayout>

namespace penmark::editing {

using namespace ui;

namespace {

QLabel* boldHeading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setProperty("textStyle", QStringLiteral("titleMedium"));
    l->setProperty("textWeight", QStringLiteral("bold"));
    return l;
}

// Word wrap matters here: the page has no horizontal scroll bar, so an unwrapped line wider than
// the column would be cut off.
QLabel* paragraph(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setProperty("textRole", colorRoleName(ColorRole::secondary));
    return l;
}

void showOpenSourceLicenses(QWidget* context) {
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("open_source_licenses"));
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    for (const TermsSection& c : openSourceComponents()) {
        // The label reads its text as HTML because of the bold tag, so both parts are escaped to
        // show an ampersand or angle bracket as written. The two-argument arg fills both markers
        // in one pass, so a percent marker inside a name is left alone.
        auto* l = new QLabel(
            QStringLiteral("<b>%1</b> — %2").arg(c.heading.toHtmlEscaped(), c.text.toHtmlEscaped()),
            body);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    auto* close = new TextButton(QStringLiteral("Close"));
    QObject::connect(close, &QPushButton::clicked, close,
                     [close] { AdaptiveDialogPresenter::closeFrom(close); });
    AdaptiveDialogPresenter::open(QStringLiteral("Open Source Licenses"), context, body, {close},
                                  {});
}

} // namespace

LicenseTermsPage::LicenseTermsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("license_terms_page"));
    QVBoxLayout* v = buildHelpPage(this, QStringLiteral("Licensing"));
    // The inner column that carries the layout. The widgets below are made its children, not
    // children of the whole page.
    QWidget* page = v->parentWidget();

    v->addWidget(boldHeading(QStringLiteral("Software License"), page));
    // The year is that of the local date when the page is built; a page left open over New Year
    // keeps the old one.
    auto* licence = paragraph(
        softwareLicenseText(QString::fromUtf8(build::kVersion), QDate::currentDate().year()), page);
    licence->setObjectName(QStringLiteral("software_license"));
    v->addWidget(licence);
    v->addSpacing(16);

    v->addWidget(boldHeading(QStringLiteral("Terms of Use"), page));
    auto* terms = new CardFrame(page);
    auto* tv = new QVBoxLayout(terms);
    tv->setContentsMargins(20, 16, 20, 16);
    tv->setSpacing(8);
    // Puts dividers between sections only: six sections get five, with none above the first.
    bool first = true;
    for (const TermsSection& s : termsOfUseSections()) {
        if (!first) {
            auto* divider = new QFrame(terms);
            divider->setProperty("surface", QStringLiteral("divider"));
            divider->setFixedHeight(1);
            tv->addWidget(divider);
        }
        first = false;
        auto* h = new QLabel(s.heading, terms);
        h->setProperty("textWeight", QStringLiteral("bold"));
        tv->addWidget(h);
        tv->addWidget(paragraph(s.text, terms));
    }
    v->addWidget(terms);
    v->addSpacing(16);

    v->addWidget(boldHeading(QStringLiteral("Third-Party Licenses"), page));
    auto* third = new CardFrame(page);
    auto* thv = new QVBoxLayout(third);
    thv->setContentsMargins(20, 16, 20, 16);
    thv->addWidget(paragraph(
        QStringLiteral("This software uses open-source components. To view the licenses of "
                       "these components, tap the button below:"),
        third));
    auto* view = new QPushButton(QStringLiteral("View Open Source Licenses"), third);
    view->setObjectName(QStringLiteral("view_open_source_licenses"));
    view->setProperty("variant", QStringLiteral("tonal"));
    icons::setIcon(view, glyphs::kOpenSource, 18, ColorRole::onSecondaryContainer);
    connect(view, &QPushButton::clicked, this, [this] { showOpenSourceLicenses(this); });
    // The alignment keeps the button at its natural width; without it the layout would stretch it
    // across the card.
    thv->addWidget(view, 0, Qt::AlignHCenter);
    v->addWidget(third);
    v->addSpacing(16);

    auto* contact =
        new QLabel("For questions about licensing, contact " + settings::supportEmail(), page);
    contact->setProperty("textStyle", QStringLiteral("bodySmall"));
    contact->setProperty("textRole", colorRoleName(ColorRole::muted));
    contact->setAlignment(Qt::AlignHCenter);
    v->addWidget(contact);
}

} // namespace penmark::editing
