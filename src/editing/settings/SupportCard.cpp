/*
 * Builds the card once with both halves and a divider in a single box layout, then rearranges the
 * same widgets as the width changes. Each resize passes through applyWidth, which asks
 * supportCardHasTwoColumns and turns the layout's direction when the answer differs from the one
 * in force. Clicks leave the card as signals, and the card does none of the work behind them.
 */
#include "editing/settings/SupportCard.h"

#include "editing/settings/SettingsCards.h"
#include "editing/settings/SettingsIcons.h"
#include "editing/settings/SettingsRules.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/FlowLayout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

namespace penmark::editing {

using namespace ui;

namespace {
QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setProperty("textStyle", QStringLiteral("titleMedium"));
    l->setProperty("textWeight", QStringLiteral("semibold"));
    return l;
}
} // namespace

// The address is stored as well as shown, because the copy button sends it along with its signal.
SupportCard::SupportCard(const QString& email, const QString& websiteText, QWidget* parent)
    : QWidget(parent), m_email(email) {
    setObjectName(QStringLiteral("support_card"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // makeSettingsCard hands back the card's inner layout through this pointer; the content goes
    // there, while outer holds just the card itself.
    QVBoxLayout* v = nullptr;
    QWidget* card = makeSettingsCard({}, &v, this);
    outer->addWidget(card);

    // The direction given here is a starting value; applyWidth sets it again at the end of the
    // constructor and whenever the arrangement changes.
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight);
    m_columns->setSpacing(20);
    v->addLayout(m_columns);

    auto* data = new QWidget(card);
    auto* left = new QVBoxLayout(data);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(8);
    left->addWidget(heading(QStringLiteral("Data & Disclaimer"), data));
    auto* disclaimer = new QLabel(QStringLiteral("Penmark does not modify or delete your original "
                                                 "project files. All user data remains stored "
                                                 "locally. The app is provided as-is without "
                                                 "warranty of data recovery in case of external "
                                                 "modification or deletion."),
                                  data);
    disclaimer->setWordWrap(true);
    disclaimer->setProperty("textRole", colorRoleName(ColorRole::secondary));
    left->addWidget(disclaimer);
    // Keeps the heading and the text at the top when the support half is the taller one.
    left->addStretch(1);

    // Has no size of its own yet. applyWidth makes it an upright or a lying line to suit the
    // direction of the layout.
    m_divider = new QFrame(card);
    m_divider->setProperty("surface", QStringLiteral("divider"));

    auto* support = new QWidget(card);
    auto* right = new QVBoxLayout(support);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(8);
    right->addWidget(heading(QStringLiteral("Support"), support));
    auto* mailRow = new QHBoxLayout();
    auto* mailLabel = new QLabel(QStringLiteral("For support, email us at:"), support);
    mailLabel->setWordWrap(true);
    mailRow->addWidget(mailLabel, 1);
    auto* address = new QLabel(email, support);
    address->setObjectName(QStringLiteral("support_email"));
    // Lets the user select the address by mouse, besides using the copy button.
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->setProperty("textWeight", QStringLiteral("medium"));
    mailRow->addWidget(address);
    auto* copy = new QToolButton(support);
    copy->setObjectName(QStringLiteral("copy_email"));
    copy->setToolTip(QStringLiteral("Copy email address"));
    copy->setAccessibleName(QStringLiteral("Copy email address"));
    icons::setIcon(copy, glyphs::kCopy, 18, ColorRole::primary);
    // A click carries no address, so the lambda adds the stored one.
    connect(copy, &QToolButton::clicked, this, [this] { emit copyEmailRequested(m_email); });
    mailRow->addWidget(copy);
    right->addLayout(mailRow);
    m_website = makeIconTextButton(websiteText, glyphs::kWebsite, support);
    m_website->setObjectName(QStringLiteral("support_website"));
    connect(m_website, &QPushButton::clicked, this, &SupportCard::websiteRequested);
    right->addWidget(m_website, 0, Qt::AlignLeft);
    // The two buttons sit in a flow layout, which moves the second to a new row when the half is
    // too narrow for both.
    auto* actions = new QWidget(support);
    auto* flow = new FlowLayout(actions, 8, 8);
    QPushButton* logs = makeIconTextButton(QStringLiteral("View Logs"), glyphs::kLogs, actions);
    logs->setObjectName(QStringLiteral("view_logs"));
    connect(logs, &QPushButton::clicked, this, &SupportCard::viewLogsRequested);
    flow->addWidget(logs);
    QPushButton* updates =
        makeIconTextButton(QStringLiteral("Check for Updates"), glyphs::kUpdate, actions);
    updates->setObjectName(QStringLiteral("check_for_updates"));
    connect(updates, &QPushButton::clicked, this, &SupportCard::checkForUpdatesRequested);
    flow->addWidget(updates);
    right->addWidget(actions);

    // Equal stretch on the halves and none on the divider gives both columns the same share of the
    // width.
    m_columns->addWidget(data, 1);
    m_columns->addWidget(m_divider);
    m_columns->addWidget(support, 1);
    // Has to come last, since it uses the layout, the divider and the web site button. The width
    // of 0 selects two columns and also passes the early return, which would otherwise stop here
    // because m_twoColumns already starts as true.
    applyWidth(0);
}

void SupportCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

void SupportCard::applyWidth(int width) {
    const bool two = supportCardHasTwoColumns(width);
    // Saves laying out again on every resize step. Going from 900 to 650 switches to one column;
    // going on to 640 gives the same answer and returns here.
    if (two == m_twoColumns && width > 0) return;
    m_twoColumns = two;
    m_columns->setDirection(two ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Each branch first has to undo the other's fixed size. After one column the height is still
    // fixed at 1, so minimum and maximum are opened again; without that the upright line would
    // stay a dot.
    if (two) {
        m_divider->setFixedWidth(1);
        m_divider->setMinimumHeight(0);
        m_divider->setMaximumHeight(QWIDGETSIZE_MAX);
        m_divider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        m_divider->setMinimumWidth(0);
        m_divider->setMaximumWidth(QWIDGETSIZE_MAX);
        m_divider->setFixedHeight(1);
        m_divider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The button is hidden rather than removed, so it comes back in its place when the card
    // widens.
    m_website->setVisible(two);
}

} // namespace penmark::editing
