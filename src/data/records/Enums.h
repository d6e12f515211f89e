#pragma once

#include "data/log/Log.h"
#include "data/records/Record.h"

#include <QColor>
#include <QStringList>
#include <array>
#include <chrono>
#include <optional>

// The program's small closed vocabularies. A member is stored by its name
// (EnumMeta<E>::names); enumFromName reads a stored name back.
namespace penmark {

// The text form of a member (logs, printed records) is typeName + "." +
// its name; typeName is the enumeration's shared name, which the _NAMED form
// gives where the C++ name differs.
#define PENMARK_ENUM_META_NAMED(E, textName, fallbackMember, ...)                                 \
    template <> struct EnumMeta<E> {                                                              \
        static constexpr const char* typeName = textName;                                         \
        static constexpr std::array names = {__VA_ARGS__};                                        \
        static constexpr E fallback = E::fallbackMember;                                          \
    };                                                                                            \
    inline size_t qHash(E e, size_t seed = 0) { return ::qHash(static_cast<int>(e), seed); }
#define PENMARK_ENUM_META(E, fallbackMember, ...) PENMARK_ENUM_META_NAMED(E, #E, fallbackMember, __VA_ARGS__)

// ------------------------------------------------------------ full-text rebuild
enum class FTSRebuildState { idle, starting, droppingTables, creatingTables, populatingData, creatingTriggers, completed, failed };
PENMARK_ENUM_META(FTSRebuildState, idle, "idle", "starting", "droppingTables", "creatingTables",
                  "populatingData", "creatingTriggers", "completed", "failed")
// A phase other than idle, completed and failed: a rebuild was under way.
bool isInProgress(FTSRebuildState s);

// ------------------------------------------------------------------ images
enum class ImageFormat { jpg, png, webp, avif, heif, unknown };
PENMARK_ENUM_META(ImageFormat, unknown, "jpg", "png", "webp", "avif", "heif", "unknown")
QStringList imageFormatExtensions(ImageFormat f);
ImageFormat imageFormatFromExtension(const QString& extension);
// By the leading bytes of a file; unknown when none matches.
ImageFormat imageFormatFromSignature(const QByteArray& head);

// --------------------------------------------------------------------- log
PENMARK_ENUM_META(LogLevel, warn, "error", "warn", "info", "debug")
// "error", "warn"/"warning", "info", "debug" (trimmed, any case); anything
// else, "auto" included, is warn.
LogLevel logLevelFromText(const QString& text);
// A level passes when it is not less severe than the configured one.
inline bool levelPasses(LogLevel level, LogLevel configured) {
    return static_cast<int>(level) <= static_cast<int>(configured);
}

// --------------------------------------------------------- recovery method
enum class RecoveryMethod { none, repair, backup, fresh };
PENMARK_ENUM_META(RecoveryMethod, none, "none", "repair", "backup", "fresh")
QString recoveryMethodLabel(RecoveryMethod m);

// --------------------------------------------------------- backup interval
enum class BackupInterval { disabled, sixHours, twelveHours, twentyFourHours, fortyEightHours, weekly };
PENMARK_ENUM_META(BackupInterval, twentyFourHours, "disabled", "sixHours", "twelveHours",
                  "twentyFourHours", "fortyEightHours", "weekly")
int backupIntervalHours(BackupInterval b);
QString backupIntervalLabel(BackupInterval b);
// The stored whole hours back as an interval: 0 disabled, up to 6 (also
// negative), 12, 24, 25 to 48, above 48 weekly.
BackupInterval backupIntervalFor(qint64 hours);


// ------------------------------------------------------ book context menu
enum class MenuAction { select, open, edit, addCover, removeCover, move, changeStatus, deleteItem };
PENMARK_ENUM_META_NAMED(MenuAction, "_MenuAction", select, "select", "open", "edit", "addCover", "removeCover", "move",
                  "changeStatus", "delete")
QString menuActionLabel(MenuAction a);

// ---------------------------------------------------- delete-section answer
enum class SectionDeleteResult { cancel, deleteSectionOnly, deleteSectionAndBooks };
PENMARK_ENUM_META(SectionDeleteResult, cancel, "cancel", "deleteSectionOnly", "deleteSectionAndBooks")

// ---------------------------------------------------------------- sort key
enum class SortOption { dateAdded, dateOpened, title, series, wordCount, bookCount };
PENMARK_ENUM_META(SortOption, dateAdded, "dateAdded", "dateOpened", "title", "series", "wordCount", "bookCount")
using SortField = SortOption;
QString sortOptionLabel(SortOption s);

// ---------------------------------------------------------- search field
enum class SearchField { title, tags, summary, status, allFields };
PENMARK_ENUM_META(SearchField, allFields, "title", "tags", "summary", "status", "allFields")
QString searchFieldLabel(SearchField f);

// ------------------------------------------------------ library view mode
enum class LibraryViewMode { sections, flatBooks };
PENMARK_ENUM_META(LibraryViewMode, sections, "sections", "flatBooks")

} // namespace penmark
