/*
 * Restores the program's data from a package that is either picked in a list of saved backups or
 * chosen through the file picker. Both ways ask the "Import Data" question first and then meet in
 * restorePackage, which shows a progress dialog, hands the path to a background import and reports
 * the outcome. No state is kept between calls: the chosen path and QPointers to the asking widget
 * travel in the callbacks. Since each answer can come after that widget has been destroyed, the
 * callbacks check their pointer before they use it.
 */
#include "import/recovery/RecoverFromBackupDialog.h"

#include "app/export/DataImport.h"
#include "app/import/FilePicker.h"
#include "data/log/Log.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/Spinner.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace penmark::import {

using namespace ui;

namespace {

constexpr char32_t kSelectedIcon = 57689; // check_circle

// Where an application-level dialog goes: the screen's window while it is
// shown, else the program's main window.
QWidget* applicationWindow(QWidget* context) {
    // A context that exists but is hidden is passed over too. The search below then skips menus,
    // since an open QMenu is itself a visible top-level window and would take the dialog away with
    // it when it closes.
    if (context && context->isVisible()) return context->window();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !w->inherits("QMenu")) return w;
    return nullptr;
}

// The answer comes through done, not as a return value. A dialog closed without a result arrives
// as nullopt, and v && v->toBool() turns that into false, so only the confirming button leads to a
// restore.
void askImportData(QWidget* context, std::function<void(bool)> done) {
    auto* text = new QLabel(QString::fromUtf8(dataimport::kImportDataText));
    text->setWordWrap(true);
    text->setProperty("textRole", colorRoleName(ColorRole::secondary));
    auto* cancel = new TextButton(QStringLiteral("Cancel"));
    QObject::connect(cancel, &QPushButton::clicked, cancel,
                     [cancel] { confirmDialogResult(cancel, false); });
    auto* go = new FilledButton(QString::fromUtf8(dataimport::kImportButton));
    QObject::connect(go, &QPushButton::clicked, go, [go] { confirmDialogResult(go, true); });
    AdaptiveDialogPresenter::open(
        QString::fromUtf8(dataimport::kImportDataTitle), context, text, {cancel, go},
        [done](const std::optional<QVariant>& v) { done(v && v->toBool()); });
}

// Gives back the body rather than the dialog, because closeFrom finds the dialog from a widget
// inside it. With no buttons and both ways of dismissing switched off, the dialog stays until
// restorePackage closes it.
QWidget* openProgress(QWidget* context) {
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("import_progress"));
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new Spinner(24, body));
    row->addWidget(new QLabel(QString::fromUtf8(dataimport::kImportingText), body), 1);
    PresentOptions options;
    options.dismissOnClickOutside = false;
    options.dismissOnEscape = false;
    AdaptiveDialogPresenter::open({}, context, body, {}, {}, options);
    return body;
}

// The program ends on either path: at once when there is no window to show the notice over,
// otherwise from the dialog's result callback. That callback ignores its value, so however the
// dialog closes, the exit follows.
void showRestoreCompleted(QWidget* context) {
    QWidget* window = applicationWindow(context);
    if (!window) {
        dataimport::exitApplication();
        return;
    }
    auto* text = new QLabel(QString::fromUtf8(dataimport::kRestoreCompletedText));
    text->setObjectName(QStringLiteral("restore_completed"));
    text->setWordWrap(true);
    auto* ok = new FilledButton(QStringLiteral("OK"));
    QObject::connect(ok, &QPushButton::clicked, ok,
                     [ok] { AdaptiveDialogPresenter::closeFrom(ok, QVariant::fromValue(true)); });
    // Neither a click outside nor Escape may put the notice away, which leaves OK as the one
    // button that leads on to the exit.
    PresentOptions options;
    options.dismissOnClickOutside = false;
    options.dismissOnEscape = false;
    AdaptiveDialogPresenter::open(
        QString::fromUtf8(dataimport::kRestoreCompletedTitle), window, text, {ok},
        [](const std::optional<QVariant>&) { dataimport::exitApplication(); }, options);
}

} // namespace

// Only the file name is shown, without its folders. The full path has to be kept elsewhere, which
// the list does in each item's Qt::UserRole data.
BackupRowTexts backupRowTexts(const dataexport::SavedPackage& package) {
    return {QFileInfo(package.path).fileName(), dataexport::savedPackageSubtitle(package)};
}

// The row counts from zero. With 3 rows, 2 is accepted and 3 is refused; nullopt, a negative row
// or an empty list also gives false.
bool restoreEnabled(int rows, std::optional<int> selected) {
    return rows > 0 && selected && *selected >= 0 && *selected < rows;
}

void restorePackage(QWidget* context, const QString& path, bool fromList,
                    std::function<void(bool)> done) {
    // The import ends later, when the screen or the progress dialog may already be gone. Raw
    // pointers in the callback would then dangle, while these turn null.
    QPointer<QWidget> screen(context);
    QPointer<QWidget> progress(openProgress(context));
    // The package is read and unpacked on a worker; "Importing..." stays
    // drawn and the window answers meanwhile. Only the swap comes back here.
    dataimport::importDataPackageInBackground(path, [screen, progress, fromList, done](
                                                        const dataimport::ImportOutcome& outcome) {
        // The progress dialog goes first, so that the result is not shown together with it.
        // Success is reported even without the screen, because showRestoreCompleted looks for
        // another window; a failure message needs the screen and is left out when it is gone.
        if (progress) AdaptiveDialogPresenter::closeFrom(progress);
        if (outcome.ok) {
            showRestoreCompleted(screen);
        } else if (screen) {
            showMessageDialog(screen, QString::fromUtf8(dataimport::kImportFailedTitle),
                              QString::fromUtf8(fromList ? dataimport::kImportFailedListedText
                                                         : dataimport::kImportFailedChosenText),
                              MessageType::error);
        }
        // The outcome is passed on even when the screen has been destroyed, so done must not count
        // on the widget it was started from.
        if (done) done(outcome.ok);
    });
}

void importDataFlow(QWidget* context) {
    QPointer<QWidget> screen(context);
    // Stays empty when the picker gives no file, which ends the flow below without a message. An
    // exception from the picker is only logged.
    std::optional<QString> chosen;
    try {
        chosen = filePicker().pickFile(QString::fromUtf8(dataimport::kSelectPackageTitle),
                                       {QString::fromUtf8(dataexport::kPackageExtension)});
    } catch (const std::exception& e) {
        logError("importDataFlow failed: " + QString::fromUtf8(e.what()));
        return;
    }
    // The screen is checked again here because it may have been destroyed while the picker was
    // open.
    if (!chosen || !screen) return;
    const QString path = *chosen;
    askImportData(screen, [screen, path](bool yes) {
        if (!yes || !screen) return;
        // The name is checked only after the user has agreed, so a file with an unsuitable name
        // still gets the question first and the error afterwards. The import is not started for
        // it.
        if (!dataimport::isExportPackageName(path)) {
            showMessageDialog(screen, QString::fromUtf8(dataimport::kInvalidPackageTitle),
                              QString::fromUtf8(dataimport::kInvalidPackageText),
                              MessageType::error);
            return;
        }
        // The false marks a file from the picker, which selects the failure text for a chosen file
        // instead of the one for a listed backup.
        restorePackage(screen, path, false);
    });
}

void openRecoverFromBackup(QWidget* context) {
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("recover_from_backup"));
    body->setFixedHeight(320);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    auto* stack = new QStackedWidget(body);
    auto* empty = new QLabel(QString::fromUtf8(dataimport::kNoBackupsText), stack);
    empty->setObjectName(QStringLiteral("no_backups"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setProperty("textRole", colorRoleName(ColorRole::muted));
    // The order of adding matters: the notice becomes page 0 and the list page 1, and the page is
    // later picked by these numbers.
    stack->addWidget(empty);
    auto* list = new QListWidget(stack);
    list->setObjectName(QStringLiteral("backup_list"));
    list->setProperty("variant", QStringLiteral("bare"));
    list->setIconSize(QSize(20, 20));
    list->setLayoutDirection(Qt::LeftToRight);
    stack->addWidget(list);
    v->addWidget(stack);

    const QList<dataexport::SavedPackage> packages = dataexport::loadSavedPackages();
    for (const dataexport::SavedPackage& p : packages) {
        const BackupRowTexts t = backupRowTexts(p);
        auto* item = new QListWidgetItem(t.title + '\n' + t.subtitle, list);
        // The path travels with the row, so Restore reads it from the chosen item and needs no
        // lookup by position in packages.
        item->setData(Qt::UserRole, p.path);
        item->setSizeHint(QSize(0, 52));
    }
    stack->setCurrentIndex(packages.isEmpty() ? 0 : 1);

    auto* choose = new TextButton(QStringLiteral("Choose backup…"));
    choose->setObjectName(QStringLiteral("choose_backup"));
    auto* cancel = new TextButton(QStringLiteral("Cancel"));
    QObject::connect(cancel, &QPushButton::clicked, cancel,
                     [cancel] { AdaptiveDialogPresenter::closeFrom(cancel); });
    auto* restore = new FilledButton(QStringLiteral("Restore"));
    restore->setObjectName(QStringLiteral("restore_backup"));
    // Nothing is selected at first and the handler below runs only when the selection changes, so
    // the button has to start out disabled.
    restore->setEnabled(false);

    const QIcon mark = icons::icon(kSelectedIcon, 20, QColor::fromRgba(FixedColors::success));
    // The chosen row is the selected one: focus arriving in the list makes
    // its first row current, which chooses nothing.
    QObject::connect(list, &QListWidget::itemSelectionChanged, restore, [list, restore, mark] {
        const QList<QListWidgetItem*> chosen = list->selectedItems();
        const int row = chosen.isEmpty() ? -1 : list->row(chosen.first());
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setIcon(i == row ? mark : QIcon());
        restore->setEnabled(
            restoreEnabled(list->count(), row < 0 ? std::nullopt : std::optional<int>(row)));
    });
    // This dialog stays open beneath the picker and the question, as it serves as their context.
    // With body as the receiver, the connection ends together with the dialog.
    QObject::connect(choose, &QPushButton::clicked, body, [body] { importDataFlow(body); });
    QObject::connect(restore, &QPushButton::clicked, body, [body, list] {
        const QList<QListWidgetItem*> chosen = list->selectedItems();
        // Guards first() below, which must not be called on an empty list.
        if (chosen.isEmpty()) return;
        // The path is copied out before the question is asked, so the answer does not depend on
        // the list or its selection still being there.
        const QString path = chosen.first()->data(Qt::UserRole).toString();
        QPointer<QWidget> dialog(body);
        askImportData(body, [dialog, path](bool yes) {
            if (!yes || !dialog) return;
            restorePackage(dialog, path, true);
        });
    });
    PresentOptions options;
    options.contentWidth = 520;
    AdaptiveDialogPresenter::open(QStringLiteral("Recover from Backup"), context, body,
                                  {choose, cancel, restore}, {}, options);
}

} // namespace penmark::import
