#pragma once

#include "app/export/DataExport.h"

#include <functional>
#include <optional>
#include <QString>

class QWidget;

namespace penmark::import {

// A row of the list: the file name over the time and size.
struct BackupRowTexts {
    QString title;
    QString subtitle;
};
BackupRowTexts backupRowTexts(const dataexport::SavedPackage& package);
// "Restore" is offered once the list is read, not empty, and a row is chosen.
bool restoreEnabled(int rows, std::optional<int> selected);

// "Recover from Backup": the packages in the Backups folder, newest first,
// "Choose backup…" for another file, and "Restore" for the chosen row.
void openRecoverFromBackup(QWidget* context);

// "Choose backup…": the picker, the "Import Data" question and the name
// check, then the restore.
void importDataFlow(QWidget* context);

// The restore after the "Import Data" question: "Importing..." while it
// runs, then "Restore Completed" (its OK ends the program; shown over the
// application's window also when the screen that asked is gone) or "Import
// Failed" with the list's or the chosen file's text. done gets whether it
// succeeded.
void restorePackage(QWidget* context, const QString& path, bool fromList,
                    std::function<void(bool)> done = {});

} // namespace penmark::import
