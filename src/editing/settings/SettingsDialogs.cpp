/*
 * Runs the settings page's dialogs for reset, export and manual backup. The ask functions build a
 * body with its buttons, open it through AdaptiveDialogPresenter and give the answer to a
 * callback; the run functions act on the answer and report in a message dialog. An answer arrives
 * as an optional QVariant, and an empty one means that no button gave a result. Since the page can
 * be destroyed before an answer or a result comes, the flows hold it in a QPointer and test it
 * before showing a message.
 */
#include "editing/settings/SettingsDialogs.h"

#include "app/export/DataExport.h"
#include "app/import/FilePicker.h"
#include "app/notices/Notices.h"
#include "app/settings/SettingsActions.h"
#include "editing/settings/SettingsIcons.h"
#include "editing/settings/SettingsRules.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace penmark::editing {

using namespace ui;

namespace {

// A bullet row: a small dot level with the first line, the text beside it.
QWidget* bulletLine(const QString& text, QWidget* parent) {
    // Dot and text are separate labels, so the wrapped lines of a long text start under the text
    // and not under the dot.
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(8, 0, 0, 0);
    h->setSpacing(8);
    auto* dot = new QLabel(QStringLiteral("•"), row);
    dot->setProperty("textRole", colorRoleName(ColorRole::primary));
    h->addWidget(dot, 0, Qt::AlignTop);
    auto* l = new QLabel(text, row);
    l->setObjectName(QStringLiteral("settings_bullet"));
    l->setWordWrap(true);
    h->addWidget(l, 1);
    return row;
}

} // namespace

// Returns once the dialog is handed to the presenter; the answer comes through done. The reset
// button gives true, while Cancel and a dialog closed without a result both give false.
void askResetSettings(QWidget* context, std::function<void(bool)> done) {
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("reset_settings_body"));
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    auto* intro = new QLabel(QString::fromUtf8(settings::kResetText), body);
    intro->setWordWrap(true);
    intro->setProperty("textRole", colorRoleName(ColorRole::secondary));
    v->addWidget(intro);
    for (const QString& line : settings::resetBullets())
        v->addWidget(bulletLine(line, body));

    auto* cancel = new TextButton(QStringLiteral("Cancel"));
    // The button is sender and context at once, so the captured pointer cannot outlast the
    // connection. The other dialog buttons here follow the same pattern.
    QObject::connect(cancel, &QPushButton::clicked, cancel,
                     [cancel] { confirmDialogResult(cancel, false); });
    auto* reset = new FilledButton(QString::fromUtf8(settings::kResetButton));
    QObject::connect(reset, &QPushButton::clicked, reset,
                     [reset] { confirmDialogResult(reset, true); });
    AdaptiveDialogPresenter::open(QString::fromUtf8(settings::kResetTitle), context, body,
                                  {cancel, reset}, [done](const std::optional<QVariant>& v) {
                                      if (done) done(v && v->toBool());
                                  });
}

// Asks first, then calls reset(c) and reports how it went. The container is captured by reference
// and must still exist when the user answers, whereas reset is copied. An empty reset function
// ends in the failure message.
void runResetFlow(QWidget* context, state::Container& c,
                  std::function<bool(state::Container&)> reset) {
    QPointer<QWidget> page(context);
    askResetSettings(context, [page, &c, reset](bool yes) {
        // The page may have gone while the question was open; in that case nothing is reset, even
        // after a yes.
        if (!yes || !page) return;
        bool ok = false;
        // An exception counts as a failed reset. It must not leave this callback, which is reached
        // from a button's signal, and Qt does not support exceptions thrown through its signal
        // delivery.
        try {
            ok = reset ? reset(c) : false;
        } catch (...) {
            ok = false;
        }
        // Tested again because reset() has run in between and may have taken the page with it.
        if (!page) return;
        if (ok)
            showMessageDialog(page, QString::fromUtf8(settings::kResetDoneTitle),
                              QString::fromUtf8(settings::kResetDoneText), MessageType::success);
        else
            showMessageDialog(page, QString::fromUtf8(settings::kResetFailedTitle),
                              QString::fromUtf8(settings::kResetFailedText), MessageType::error);
    });
}

// Gives done one of three answers: nothing when the dialog closes without a result, a result with
// proceed off for Cancel, or one with proceed on and the state of the box for "Continue".
void askExportPrivacyNotice(QWidget* context,
                            std::function<void(std::optional<ExportNoticeResult>)> done) {
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("export_notice"));
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);

    auto* head = new QHBoxLayout();
    head->setSpacing(12);
    head->addWidget(new icons::IconLabel(glyphs::kWarning, 24, ColorRole::warning, body), 0,
                    Qt::AlignTop);
    auto* text = new QLabel(exportNoticeText(), body);
    text->setObjectName(QStringLiteral("export_notice_text"));
    text->setWordWrap(true);
    head->addWidget(text, 1);
    v->addLayout(head);
    auto* divider = new QFrame(body);
    divider->setProperty("surface", QStringLiteral("divider"));
    divider->setFixedHeight(1);
    v->addWidget(divider);

    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    auto* box = new QCheckBox(body);
    box->setObjectName(QStringLiteral("include_database"));
    // The visible caption is a label of its own, so the box itself has no text and needs this name
    // for screen readers.
    box->setAccessibleName(QStringLiteral("Include complete database"));
    row->addWidget(box, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Include complete database"), body);
    title->setProperty("textStyle", QStringLiteral("bodyLarge"));
    texts->addWidget(title);
    // A new check box is unticked, and toggled is sent on changes alone, so the text for false has
    // to be set here by hand.
    auto* subtitle = new QLabel(exportNoticeSubtitle(false), body);
    subtitle->setObjectName(QStringLiteral("include_database_subtitle"));
    subtitle->setWordWrap(true);
    subtitle->setProperty("textStyle", QStringLiteral("bodySmall"));
    subtitle->setProperty("textRole", colorRoleName(ColorRole::muted));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    v->addLayout(row);
    QObject::connect(box, &QCheckBox::toggled, subtitle,
                     [subtitle](bool on) { subtitle->setText(exportNoticeSubtitle(on)); });

    auto* info = new QFrame(body);
    info->setProperty("surface", QStringLiteral("tinted"));
    info->setProperty("tone", QStringLiteral("info"));
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(12, 10, 12, 10);
    infoRow->addWidget(new icons::IconLabel(glyphs::kInfo, 18, ColorRole::info, info), 0,
                       Qt::AlignTop);
    auto* infoText = new QLabel(
        QStringLiteral(
            "The export package remains on your device. Share only if necessary for support."),
        info);
    infoText->setWordWrap(true);
    infoRow->addWidget(infoText, 1);
    v->addWidget(info);

    auto* cancel = new TextButton(QStringLiteral("Cancel"));
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] {
        AdaptiveDialogPresenter::closeFrom(cancel, QVariant::fromValue(0));
    });
    auto* go = new FilledButton(QStringLiteral("Continue"));
    go->setObjectName(QStringLiteral("export_continue"));
    // Packs both answers into one number: 1 continues without the database, 2 continues with it,
    // and Cancel above sends 0. The callback at the end of this function unpacks it and must
    // change along with these values.
    QObject::connect(go, &QPushButton::clicked, go, [go, box] {
        AdaptiveDialogPresenter::closeFrom(go, QVariant::fromValue(box->isChecked() ? 2 : 1));
    });
    PresentOptions options;
    // A stray click beside the dialog does not close the notice.
    options.dismissOnClickOutside = false;
    options.contentWidth = 500;
    AdaptiveDialogPresenter::open(
        QStringLiteral("Export Privacy Notice"), context, body, {cancel, go},
        [done](const std::optional<QVariant>& v) {
            if (!done) return;
            // Closing without a result is passed on as an empty optional, so the caller can tell
            // it from Cancel.
            if (!v) return done(std::nullopt);
            // With the box ticked the answer is 2: 2 > 0 sets proceed and 2 == 2 includes the
            // database. An answer of 1 sets proceed alone, and 0 sets neither.
            const int answer = v->toInt();
            done(ExportNoticeResult{answer > 0, answer == 2});
        },
        options);
}

void runExportFlow(QWidget* context) {
    // While an export is running, not even the notice is opened.
    if (dataexport::ExportActivity::instance().isRunning()) return;
    QPointer<QWidget> page(context);
    askExportPrivacyNotice(context, [page](std::optional<ExportNoticeResult> answer) {
        // There is no early return for a refusal: proceed is handed on as an argument, and an
        // empty answer becomes a default result. Whether the page is still mounted is determined
        // now, when the notice is answered, and not when the export ends.
        const ExportNoticeResult r = answer.value_or(ExportNoticeResult{});
        // The package is written on a worker, the window answers meanwhile;
        // an answer while another export runs starts nothing.
        dataexport::performExportAllDataInBackground(
            r.proceed, r.includeDatabase, page && isMounted(page), filePicker(),
            [page](const dataexport::ExportResult& result) {
                const std::optional<dataexport::ExportReport> report =
                    dataexport::exportReportFor(result);
                // Some results have no report and pass in silence. If the page was closed while
                // the package was being written, the message is dropped as well.
                if (!report || !page) return;
                showMessageDialog(page, report->title, report->message,
                                  report->isError ? MessageType::error : MessageType::success);
            });
    });
}

// Unlike the export, the backup runs within this call, which does not return before the outcome is
// known.
void runManualBackupFlow(QWidget* context) {
    QPointer<QWidget> page(context);
    const settings::ManualBackupOutcome outcome = settings::runManualBackup();
    // The page is looked at again after the backup, before it serves as the parent of the message.
    if (!page) return;
    // The presence of a path in the outcome decides between the success and the error style; title
    // and message come ready from runManualBackup().
    showMessageDialog(page, outcome.title, outcome.message,
                      outcome.path ? MessageType::success : MessageType::error);
}

} // namespace penmark::editing
