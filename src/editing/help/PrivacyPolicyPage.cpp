/*
 * Builds the whole page once, in the constructor: a title, a bold heading and a wrapped text for
 * each policy section, and at the end an outlined box with a note. The wording comes from
 * privacyPolicySections() and privacyPolicyNote(), so a change of text needs no change here.
 */
#include "editing/help/PrivacyPolicyPage.h"

#include "editing/help/HelpPages.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace penmark::editing {

using namespace ui;

PrivacyPolicyPage::PrivacyPolicyPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("privacy_policy_page"));
    QVBoxLayout* v = buildHelpPage(this, QStringLiteral("Privacy Policy"));
    // The widget the column is laid out on. The labels get it as their parent at once, the same
    // parent addWidget() would give them.
    QWidget* page = v->parentWidget();

    auto* title = new QLabel(QStringLiteral("Privacy Policy"), page);
    title->setProperty("textStyle", QStringLiteral("headlineSmall"));
    v->addWidget(title);
    v->addSpacing(8);
    for (const TermsSection& s : privacyPolicySections()) {
        auto* h = new QLabel(s.heading, page);
        h->setProperty("textWeight", QStringLiteral("bold"));
        v->addWidget(h);
        auto* t = new QLabel(s.text, page);
        t->setWordWrap(true);
        t->setProperty("textRole", colorRoleName(ColorRole::secondary));
        v->addWidget(t);
        v->addSpacing(12);
    }
    // Together with the 12 after the last section this leaves 24 pixels of spacer above the box.
    v->addSpacing(12);
    const TermsSection note = privacyPolicyNote();
    auto* box = new QFrame(page);
    box->setObjectName(QStringLiteral("privacy_note"));
    box->setProperty("surface", QStringLiteral("outlinedBox"));
    auto* bv = new QVBoxLayout(box);
    bv->setContentsMargins(16, 12, 16, 12);
    auto* nh = new QLabel(note.heading, box);
    nh->setProperty("textWeight", QStringLiteral("bold"));
    bv->addWidget(nh);
    auto* nt = new QLabel(note.text, box);
    nt->setWordWrap(true);
    nt->setProperty("textRole", colorRoleName(ColorRole::secondary));
    bv->addWidget(nt);
    v->addWidget(box);
}

} // namespace penmark::editing
