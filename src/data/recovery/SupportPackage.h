#pragma once

#include "data/records/Enums.h"

#include <QString>
#include <optional>

// The zip a writer can send to support after a recovery: the saved copy of
// the damaged database, the repaired one, a short account of what was done
// and the three newest log files.
namespace penmark::recovery {

// Recovery/Packages under the application folder.
QString supportPackagesFolder();

// The text of recovery_info.txt (UTF-8, one line feed after each line).
QString recoveryInfoText(RecoveryMethod method, const std::optional<QString>& corruptedCopy,
                         const std::optional<QString>& repairedDatabase);

// Writes "support_package_<stamp>.zip" and gives its path, or nothing after
// logging "support_package_creation_failed". Files that are not given or do
// not exist are left out. Never throws.
std::optional<QString> createSupportPackage(const std::optional<QString>& corruptedCopy,
                                            const std::optional<QString>& repairedDatabase,
                                            RecoveryMethod method);

struct SupportPackageContents {
    std::optional<QString> corruptedCopy;
    // The repaired database as the text names it, and the file its bytes
    // come from when that differs (a package written just before the
    // repaired file is put in place).
    std::optional<QString> repairedDatabase;
    std::optional<QString> repairedBytesFrom;
    RecoveryMethod method = RecoveryMethod::none;
    // The ids of the rows that read but were damaged ("damaged_rows.txt",
    // after recovery_info.txt); left out when empty.
    QString damagedRows;
};
std::optional<QString> createSupportPackage(const SupportPackageContents& contents);

} // namespace penmark::recovery
