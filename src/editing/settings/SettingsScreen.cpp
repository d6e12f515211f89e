/*
 * Builds the whole settings page in its constructor and then mostly waits for its cards. The cards
 * hold no actions of their own: they report through signals or callbacks, and the page answers by
 * opening a dialog flow or calling one of its bindings. Work that can finish late, such as the
 * update check, goes through a guarded pointer to the page, so an answer that arrives after the
 * page is gone is dropped.
 */
#include "editing/settings/SettingsScreen.h"

#include "app/settings/SettingsActions.h"
#include "app/update/UpdateService.h"
#include "editing/help/HelpPages.h"
#include "editing/help/KeyboardShortcutsDialog.h"
#include "editing/settings/AppearanceCard.h"
#include "editing/settings/BackupRecoveryCard.h"
#include "editing/settings/SettingsCards.h"
#include "editing/settings/SettingsDialogs.h"
#include "editing/settings/SettingsIcons.h"
#include "editing/settings/SupportCard.h"
#include "hub/logs/LogsDialog.h"
#include "import/recovery/RecoverFromBackupDialog.h"
#include "import/update/UpdateDialog.h"
#include "ui/Icons.h"
#include "ui/SnackBarSink.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace penmark::editing {

using namespace ui;

// A default-constructed SettingsBindings holds four empty functions; this fills all of them, and
// the page's constructor takes the result when the caller passes none.
SettingsBindings SettingsBindings::standard() {
    SettingsBindings b;
    b.reset = settings::resetToDefaultsController;
    b.openSettingsFolder = settings::openSettingsFolder;
    b.openWebsite = settings::openCompanyWebsite;
    b.copyToClipboard = settings::copyToClipboard;
    return b;
}

// The container is kept by reference and used again by later clicks, so it has to outlive the
// page. The bindings are moved into the page.
SettingsScreen::SettingsScreen(state::Container& c, QWidget* parent, SettingsBindings bindings)
    : QWidget(parent), m_c(c), m_bindings(std::move(bindings)) {
    setObjectName(QStringLiteral("settings_page"));
    setProperty("surface", QStringLiteral("screen"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settings_scroll"));
    // The canvas follows the width of the viewport. Without this it would stay at its own size,
    // and the column could not adapt to the window.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);

    auto* canvas = new QWidget(scroll);
    auto* centre = new QHBoxLayout(canvas);
    centre->setContentsMargins(24, 24, 24, 32);
    auto* column = new QWidget(canvas);
    column->setObjectName(QStringLiteral("settings_column"));
    // The column takes all the width up to 900, and the two stretches share what is left, which
    // centres it. On a canvas of 1200 the margins leave 1152, the column takes 900 and each side
    // gets 126.
    column->setMaximumWidth(900);
    centre->addStretch(0);
    centre->addWidget(column, 1);
    centre->addStretch(0);
    scroll->setWidget(canvas);

    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);

    auto* header = new QHBoxLayout();
    header->setSpacing(16);
    header->addWidget(
        new icons::IconLabel(glyphs::kSettingsHeader, 36, ColorRole::primary, column));
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Settings"), column);
    title->setObjectName(QStringLiteral("settings_title"));
    title->setProperty("textStyle", QStringLiteral("headlineSmall"));
    title->setProperty("textWeight", QStringLiteral("bold"));
    titles->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("Customize your workspace and preferences"), column);
    subtitle->setProperty("textRole", colorRoleName(ColorRole::muted));
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    v->addLayout(header);

    // The card factories below take plain callbacks, which are not disconnected when the page dies
    // as a connection with a receiver is. They therefore capture this pointer, which turns null
    // with the page, and test it before each use.
    QPointer<SettingsScreen> self(this);

    v->addWidget(makeSettingsSectionHeader(QStringLiteral("Personalization"), column));
    auto* appearance = new AppearanceCard(c, column);
    connect(appearance, &AppearanceCard::shortcutsRequested, this,
            [this] { openKeyboardShortcuts(this); });
    v->addWidget(appearance);
    auto* backup = new BackupRecoveryCard(c, column);
    // The page is both the receiver, so the connection ends with it, and the context widget that
    // the flow is given.
    connect(backup, &BackupRecoveryCard::manualBackupRequested, this,
            [this] { runManualBackupFlow(this); });
    connect(backup, &BackupRecoveryCard::exportRequested, this, [this] { runExportFlow(this); });
    connect(backup, &BackupRecoveryCard::recoverRequested, this,
            [this] { import::openRecoverFromBackup(this); });
    v->addWidget(backup);

    v->addWidget(makeSettingsSectionHeader(QStringLiteral("Storage"), column));
    // The first callback opens the settings folder, the second starts the reset. An empty folder
    // binding makes the click do nothing.
    v->addWidget(makeStorageCard(
        [self] {
            if (self && self->m_bindings.openSettingsFolder) self->m_bindings.openSettingsFolder();
        },
        [self] {
            if (self) runResetFlow(self, self->m_c, self->m_bindings.reset);
        },
        column));

    v->addWidget(makeSettingsSectionHeader(QStringLiteral("Information"), column));
    v->addWidget(makeAboutCard(column));
    auto* support =
        new SupportCard(settings::supportEmail(), settings::companyWebsiteText(), column);
    // The address comes with the signal, so the page copies what the card shows without looking it
    // up again.
    connect(support, &SupportCard::copyEmailRequested, this, [this](const QString& email) {
        if (m_bindings.copyToClipboard) m_bindings.copyToClipboard(email);
    });
    // One callback serves both the support card's button and the footer card, so the two places
    // cannot drift apart.
    auto website = [self] {
        if (self && self->m_bindings.openWebsite) self->m_bindings.openWebsite();
    };
    connect(support, &SupportCard::websiteRequested, this, website);
    connect(support, &SupportCard::viewLogsRequested, this, &SettingsScreen::openLogs);
    connect(support, &SupportCard::checkForUpdatesRequested, this,
            &SettingsScreen::checkForUpdates);
    v->addWidget(support);
    // The order of the callbacks matters, as both have the same shape: the privacy policy first,
    // the licence terms second.
    v->addWidget(makeLegalCard(
        [self] {
            if (self) openPrivacyPolicy(self);
        },
        [self] {
            if (self) openLicenseTerms(self);
        },
        column));
    v->addWidget(makeFooterCard(settings::companyCopyright(), settings::companyWebsiteText(),
                                website, column));
    // Takes the spare height of a tall window, so that the cards stay together at the top instead
    // of spreading out.
    v->addStretch(1);
}

void SettingsScreen::openLogs() {
    hub::showLogsDialogFlow(this);
}

void SettingsScreen::checkForUpdates() {
    // The check answers through a callback, by which time the user may have left the page.
    QPointer<SettingsScreen> self(this);
    update::checkForUpdatesFromSettings(m_c, [self](update::SettingsUpdateOutcome outcome) {
        // Comes before both branches, so a page that is gone shows neither the update notice nor
        // the message.
        if (!self) return;
        // An outcome with an offer opens the update notice and ends here; without one the
        // outcome's message is shown for the time the outcome itself gives.
        if (outcome.offer) {
            import::showUpdateNotice(self, self->m_c.read(update::updateProvider).client(),
                                     *outcome.offer, outcome.notes, update::isStoreInstall());
            return;
        }
        showSnackBar(outcome.message, outcome.messageMs);
    });
}

} // namespace penmark::editing
