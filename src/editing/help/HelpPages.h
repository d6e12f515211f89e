#pragma once

#include <QList>
#include <QString>

class QVBoxLayout;
class QWidget;

// The full pages the settings' legal card opens, pushed over the window.
namespace penmark::editing {

struct TermsSection {
    QString heading;
    QString text;
};

// The privacy policy's sections, in order, and its closing note.
const QList<TermsSection>& privacyPolicySections();
TermsSection privacyPolicyNote();
// The licence page's terms of use, and its notices for a version and year.
const QList<TermsSection>& termsOfUseSections();
QString softwareLicenseText(const QString& version, int year);
// The components the program is built with and their licences.
const QList<TermsSection>& openSourceComponents();

// Lays out a pushed page: a top bar (its back button takes the page away)
// and a scrolling body at most 900 wide, whose layout is returned.
QVBoxLayout* buildHelpPage(QWidget* page, const QString& title);

void openPrivacyPolicy(QWidget* context);
void openLicenseTerms(QWidget* context);

} // namespace penmark::editing
