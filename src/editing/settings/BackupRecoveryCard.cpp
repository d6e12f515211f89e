/*
 * Lets the user pick the backup interval and ask for a backup, an export or a recovery. The
 * interval row follows backupIntervalProvider and shows a spinner, an error text or the combo box;
 * a choice goes to settings::setBackupInterval(). The buttons do no work of their own and just
 * emit the card's signals. The export button follows the shared ExportActivity instead of its own
 * clicks, so it also reflects an export that was already running when the card was made.
 */
#include "editing/settings/BackupRecoveryCard.h"

#include "app/export/DataExport.h"
#include "app/settings/SettingsActions.h"
#include "app/state/Providers.h"
#include "editing/settings/SettingsCards.h"
#include "editing/settings/SettingsRules.h"
#include "ui/Theme.h"
#include "ui/widgets/FlowLayout.h"
#include "ui/widgets/Spinner.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace penmark::editing {

using namespace ui;

BackupRecoveryCard::BackupRecoveryCard(state::Container& c, QWidget* parent)
    : QWidget(parent), m_c(c) {
    setObjectName(QStringLiteral("backup_card"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* v = nullptr;
    QWidget* card = makeSettingsCard(QStringLiteral("Backup & Recovery"), &v, this);
    outer->addWidget(card);

    auto* intro = new QLabel(
        QStringLiteral("Automatic backups protect your data and settings. Database and settings "
                       "are backed up together."),
        card);
    intro->setWordWrap(true);
    intro->setProperty("textStyle", QStringLiteral("bodySmall"));
    intro->setProperty("textRole", colorRoleName(ColorRole::muted));
    v->addWidget(intro);

    // The pages go in as spinner, failure text, choices. showInterval() uses an IntervalRow value
    // as the page index, so this order has to match the enum: the combo box is page 2.
    m_intervalRow = new QStackedWidget(card);
    m_intervalRow->addWidget(new Spinner(20, m_intervalRow));
    auto* failed = new QLabel(QStringLiteral("Failed to load backup settings"), m_intervalRow);
    failed->setObjectName(QStringLiteral("backup_interval_failed"));
    failed->setProperty("textRole", colorRoleName(ColorRole::error));
    m_intervalRow->addWidget(failed);
    auto* choices = new QWidget(m_intervalRow);
    auto* row = new QHBoxLayout(choices);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Backup frequency:"), choices));
    m_interval = new QComboBox(choices);
    m_interval->setObjectName(QStringLiteral("backup_interval"));
    // The interval is stored as a plain int, which findData() in showInterval() can compare and
    // the handler below casts back to BackupInterval.
    for (BackupInterval b : settings::backupIntervalChoices())
        m_interval->addItem(backupIntervalLabel(b), QVariant::fromValue(int(b)));
    connect(m_interval, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        settings::setBackupInterval(m_c, BackupInterval(m_interval->itemData(index).toInt()));
    });
    row->addWidget(m_interval);
    row->addStretch(1);
    m_intervalRow->addWidget(choices);
    m_intervalRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    v->addWidget(m_intervalRow);

    auto* buttons = new QWidget(card);
    auto* flow = new FlowLayout(buttons, 8, 8);
    // Makes an outlined button whose click emits the given signal, and appends it to the flow, so
    // the order of the calls is the order on screen. The returned button matters just for the
    // export, whose enabled state changes later.
    auto add = [&](const QString& text, const char* name, void (BackupRecoveryCard::*signal)()) {
        auto* b = new QPushButton(text, buttons);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("variant", QStringLiteral("outlined"));
        connect(b, &QPushButton::clicked, this, signal);
        flow->addWidget(b);
        return b;
    };
    add(QStringLiteral("Manual Backup"), "manual_backup",
        &BackupRecoveryCard::manualBackupRequested);
    m_export =
        add(QStringLiteral("Export Data"), "export_data", &BackupRecoveryCard::exportRequested);
    // The flow puts every item at the top of its row: the spinner sits in a
    // holder as tall as the button, centred in it.
    m_exportingRow = new QWidget(buttons);
    auto* holder = new QHBoxLayout(m_exportingRow);
    holder->setContentsMargins(0, 0, 0, 0);
    m_exporting = new Spinner(20, m_exportingRow);
    m_exporting->setObjectName(QStringLiteral("export_running"));
    holder->addWidget(m_exporting, 0, Qt::AlignVCenter);
    // Hidden for now; the showExportRunning() call at the end of the constructor sets the real
    // state.
    m_exportingRow->hide();
    flow->addWidget(m_exportingRow);
    add(QStringLiteral("Recover from backup"), "recover_from_backup",
        &BackupRecoveryCard::recoverRequested);
    v->addWidget(buttons);

    auto* notes =
        new QLabel(QStringLiteral("• Last 5 backups kept automatically\n"
                                  "• Emergency backups created before recovery (kept forever)\n"
                                  "• Validated checksums ensure backup integrity"),
                   card);
    notes->setObjectName(QStringLiteral("backup_notes"));
    notes->setProperty("textStyle", QStringLiteral("bodySmall"));
    notes->setProperty("textRole", colorRoleName(ColorRole::muted));
    // font() gives a read-only reference, so the italics are set on a copy that is then handed
    // back.
    QFont f = notes->font();
    f.setItalic(true);
    notes->setFont(f);
    v->addWidget(notes);

    // The signal brings later changes; the direct call after it shows the value that is there
    // already. The export state below is handled the same way.
    connect(&c.read(state::backupIntervalProvider), &state::HolderBase::changed, this,
            &BackupRecoveryCard::showInterval);
    showInterval();
    auto& exports = dataexport::ExportActivity::instance();
    // The card is the receiver, so Qt drops this connection when the card is destroyed, even in
    // the middle of an export.
    connect(&exports, &dataexport::ExportActivity::runningChanged, this,
            &BackupRecoveryCard::showExportRunning);
    showExportRunning(exports.isRunning());
}

// Keeps the export button and its spinner in step with the running state. The holder's height is
// taken from the button's size hint on every call, so it follows a change of font or style since
// the last one.
void BackupRecoveryCard::showExportRunning(bool running) {
    m_export->setEnabled(!running);
    m_exportingRow->setFixedHeight(m_export->sizeHint().height());
    m_exportingRow->setVisible(running);
}

// Picks the page that fits the state of the value, and selects the interval when there is one to
// choose.
void BackupRecoveryCard::showInterval() {
    const auto& value = m_c.read(state::backupIntervalProvider).value();
    const IntervalRow shown = intervalRowFor(value);
    m_intervalRow->setCurrentIndex(int(shown));
    // A stack's own size hint covers its largest page; fixing the height to the current page keeps
    // the row from leaving a gap under a smaller one.
    m_intervalRow->setFixedHeight(m_intervalRow->currentWidget()->sizeHint().height());
    // For the spinner and the failure text the combo box is left alone and value.data() is not
    // read.
    if (shown != IntervalRow::choices) return;
    const QSignalBlocker block(m_interval);
    // An interval that is not among the choices gives index -1, an empty selection.
    m_interval->setCurrentIndex(m_interval->findData(int(value.data())));
}

} // namespace penmark::editing
