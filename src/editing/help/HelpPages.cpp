/*
 * Holds the legal texts as fixed lists of heading and text, and builds the frame that a help page
 * is shown in. A page calls buildHelpPage once from its constructor, then fills the layout it gets
 * back with sections from these lists. The open functions create such a page and hand it to the
 * shell, and the back button in the frame asks the shell to take it away again. The lists are
 * built on first use and never change afterwards.
 */
#include "editing/help/HelpPages.h"

#include "app/settings/SettingsActions.h"
#include "app/shell/FullWindowPages.h"
#include "editing/help/LicenseTermsPage.h"
#include "editing/help/PrivacyPolicyPage.h"
#include "editing/settings/SettingsIcons.h"
#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::editing {

using namespace ui;

// The list is a function static, so the reference stays good until the program ends and callers
// may loop over it without a copy. The order here is the order callers get, and the numbers are
// part of the heading text: a section put in the middle means renumbering the ones after it by
// hand.
const QList<TermsSection>& privacyPolicySections() {
    static const QList<TermsSection> s{
        {QStringLiteral("Last Updated"), QStringLiteral("December 15, 2025")},
        {QStringLiteral("1. Information We Collect"),
         QStringLiteral(
             "Penmark collects no information about you. Your projects (manuscripts, documents and "
             "their "
             "details), how you use the application and your settings stay on your device.")},
        {QStringLiteral("2. How We Use Your Information"),
         QStringLiteral(
             "As nothing is collected, nothing is used for analytics or tracking, for marketing or "
             "profiling, or sold or shared with third parties.")},
        {QStringLiteral("3. Data Storage"),
         QStringLiteral("Your library, settings, logs and automatic backups are stored in the "
                        "application's folder "
                        "on this device. The only request Penmark sends on its own is the check "
                        "for a newer version, "
                        "which carries no data of yours.")},
        {QStringLiteral("4. Data Security"),
         QStringLiteral("Your data is as safe as your device: Penmark does not encrypt your "
                        "library, so keep your device and "
                        "your account protected. An export package holds what you chose to put in "
                        "it; share it "
                        "only with people you trust.")},
        {QStringLiteral("5. Your Rights (GDPR/CCPA)"),
         QStringLiteral("You can see, export and delete everything Penmark keeps, as it all lies "
                        "in files on your "
                        "device. For questions, contact support.")},
        {QStringLiteral("6. Children's Privacy"),
         QStringLiteral(
             "Penmark is not meant for children under 13 and collects no personal information of "
             "anyone, children included.")},
        {QStringLiteral("7. Changes to This Policy"),
         QStringLiteral(
             "This policy may change with a new version; significant changes are announced in the "
             "application.")},
        {QStringLiteral("8. Contact Us"),
         QStringLiteral("Questions go to the support e-mail address shown in Settings.")},
    };
    return s;
}

// Kept apart from the list because it has no number and closes the policy. It is built anew on
// each call and returned by value, so a caller must not expect a lasting reference as with the
// lists.
TermsSection privacyPolicyNote() {
    return {QStringLiteral("Data Management"),
            QStringLiteral(
                "You can manage your data preferences in Settings > Storage & Files. This includes "
                "options to export your data, reset to defaults, or delete backup files.")};
}

// These headings carry no numbers, so sections can be moved or added without touching the others.
// The licence page draws them in this order inside one card, with a divider between neighbours.
const QList<TermsSection>& termsOfUseSections() {
    static const QList<TermsSection> s{
        {QStringLiteral("Use of the Software"),
         QStringLiteral("You may install and use Penmark to organize your own writing projects.")},
        {QStringLiteral("Your Content"),
         QStringLiteral(
             "Your projects remain yours. Penmark claims no rights to what you write or import.")},
        {QStringLiteral("Updates"), QStringLiteral("Quirewood may provide updates, patches or new "
                                                   "versions. Using the software after an update "
                                                   "means accepting the terms that come with it.")},
        {QStringLiteral("Data Privacy"),
         QStringLiteral("Your content and data stay on your device. Quirewood does not collect, "
                        "transmit or store "
                        "your creative work or personal information; the update check asks only "
                        "for the newest "
                        "version number.")},
        {QStringLiteral("Disclaimer of Warranty"),
         QStringLiteral("The software is provided as is, without warranty of any kind. It is not "
                        "warranted to be "
                        "free of errors or to run without interruption.")},
        {QStringLiteral("Limitation of Liability"),
         QStringLiteral(
             "Quirewood is not liable for indirect, incidental, special, consequential or punitive "
             "damages arising from the use of the software.")},
    };
    return s;
}

QString softwareLicenseText(const QString& version, int year) {
    return QStringLiteral("Penmark %1\nCopyright © %2 Quirewood. All rights reserved.\n\n"
                          "This software is licensed, not sold, for use under the terms below.")
        .arg(version)
        .arg(year);
}

// Reuses TermsSection with another meaning: heading is the component's name and text the name of
// its licence. Both are plain text; the dialog that lists them escapes them before it adds its own
// markup.
const QList<TermsSection>& openSourceComponents() {
    static const QList<TermsSection> s{
        {QStringLiteral("Qt 6"), QStringLiteral("GNU Lesser General Public License v3")},
        {QStringLiteral("SQLite"), QStringLiteral("Public domain")},
        {QStringLiteral("SQLiteCpp"), QStringLiteral("MIT License")},
        {QStringLiteral("QuaZip"),
         QStringLiteral("GNU Lesser General Public License v2.1 with static linking exception")},
        {QStringLiteral("zlib"), QStringLiteral("zlib License")},
        {QStringLiteral("QtKeychain"), QStringLiteral("BSD 3-Clause License")},
        {QStringLiteral("Material Icons font"), QStringLiteral("Apache License 2.0")},
    };
    return s;
}

// The page must not have a layout yet, as this installs one on it. The returned layout sits on the
// inner column, not on the page, so its parentWidget() is the right parent for the widgets a
// caller adds.
QVBoxLayout* buildHelpPage(QWidget* page, const QString& title) {
    page->setProperty("surface", QStringLiteral("screen"));
    // A subclass of QWidget does not paint a style sheet background by itself; this attribute
    // makes it do so.
    page->setAttribute(Qt::WA_StyledBackground);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* bar = new QWidget(page);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 16, 8);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("help_back"));
    back->setToolTip(QStringLiteral("Back"));
    back->setAccessibleName(QStringLiteral("Back"));
    icons::setIcon(back, glyphs::kBack, 24, ColorRole::onSurface);
    // With the page as context object the connection ends when the page is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(back, &QToolButton::clicked, page, [page] { shell::popFullWindowPage(page); });
    barRow->addWidget(back);
    auto* heading = new QLabel(title, bar);
    heading->setObjectName(QStringLiteral("help_title"));
    heading->setProperty("textStyle", QStringLiteral("titleLarge"));
    barRow->addWidget(heading, 1);
    v->addWidget(bar);
    auto* divider = new QFrame(page);
    divider->setProperty("surface", QStringLiteral("divider"));
    divider->setFixedHeight(1);
    v->addWidget(divider);

    auto* scroll = new QScrollArea(page);
    // The canvas follows the width of the viewport. With the horizontal bar switched off below,
    // long text has to wrap in order to stay readable, so labels added to the page need word wrap.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* canvas = new QWidget(scroll);
    auto* centre = new QHBoxLayout(canvas);
    centre->setContentsMargins(24, 24, 24, 32);
    auto* column = new QWidget(canvas);
    // The cap keeps lines readable in a wide window. With a viewport 1200 wide, 1152 remain inside
    // the margins; the column takes 900 and the other 252 are split evenly, 126 on each side.
    // Below 948 the column simply fills the space.
    column->setMaximumWidth(900);
    centre->addWidget(column, 1);
    scroll->setWidget(canvas);
    // The body alone has a stretch, so it takes the spare height while the bar and the divider
    // keep theirs and stay in place when the text scrolls.
    v->addWidget(scroll, 1);
    auto* cv = new QVBoxLayout(column);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(8);
    // Keeps a short page at the top; otherwise its rows would be spread over the whole height.
    cv->setAlignment(Qt::AlignTop);
    return cv;
}

void openPrivacyPolicy(QWidget* context) {
    shell::pushFullWindowPage(context, new PrivacyPolicyPage());
}

void openLicenseTerms(QWidget* context) {
    shell::pushFullWindowPage(context, new LicenseTermsPage());
}

} // namespace penmark::editing
