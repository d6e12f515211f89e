/*
 * Turns the closed vocabularies into labels, colours, hours and file extensions, and reads outside
 * values (extensions, leading bytes, hours, status texts) back into members. The functions keep no
 * state and may be called in any order. The switches have no default label, so a compiler can
 * point out a member without a case; the return after each switch serves only a number cast to the
 * enum that matches no member. Status texts take two paths: writingStatusFromKey always yields a
 * member, while statusLabel and statusColour leave room for texts that are no known status.
 */
#include "data/records/Enums.h"

#include "data/records/WritingStatus.h"

#include <cmath>

namespace penmark {

// Tests for the three resting states rather than listing the phases, so a phase added later counts
// as in progress unless it is named here.
bool isInProgress(FTSRebuildState s) {
    return s != FTSRebuildState::idle && s != FTSRebuildState::completed && s != FTSRebuildState::failed;
}

// Entries must be lower case and without a dot, because imageFormatFromExtension compares them
// with text it has brought to that form.
QStringList imageFormatExtensions(ImageFormat f) {
    switch (f) {
    case ImageFormat::jpg: return {"jpg", "jpeg", "jpe", "jfif"};
    case ImageFormat::png: return {"png"};
    case ImageFormat::webp: return {"webp"};
    case ImageFormat::avif: return {"avif"};
    case ImageFormat::heif: return {"heif", "heic"};
    case ImageFormat::unknown: return {};
    }
    return {};
}

// Takes the extension with or without its dot: ".JPEG" becomes "jpeg" and gives jpg. Only one dot
// goes, so "..png" ends as ".png" and is unknown.
ImageFormat imageFormatFromExtension(const QString& extension) {
    QString ext = extension.toLower();
    if (ext.startsWith('.')) ext.remove(0, 1);
    // unknown is left out since its list is empty and could match nothing. A new format has to be
    // added here as well as to the extension list.
    for (ImageFormat f : {ImageFormat::jpg, ImageFormat::png, ImageFormat::webp, ImageFormat::avif, ImageFormat::heif})
        if (imageFormatExtensions(f).contains(ext)) return f;
    return ImageFormat::unknown;
}

// Needs the first 12 bytes to tell all the formats apart; with fewer, only jpg (3 bytes) and png
// (8 bytes) can be recognised.
ImageFormat imageFormatFromSignature(const QByteArray& head) {
    if (head.startsWith("\xFF\xD8\xFF")) return ImageFormat::jpg;
    if (head.startsWith("\x89PNG\r\n\x1A\n")) return ImageFormat::png;
    // Bytes 4 to 7 hold the RIFF size, which varies by file, so they are skipped. RIFF alone is
    // not enough, as other kinds of file share that container.
    if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") return ImageFormat::webp;
    if (head.size() >= 12 && head.mid(4, 4) == "ftyp") {
        // avif and heif share the "ftyp" box, so the major brand in bytes 8 to 11 decides. The
        // compatible brands after it are not read.
        const QByteArray brand = head.mid(8, 4);
        if (brand == "avif" || brand == "avis") return ImageFormat::avif;
        if (brand == "heic" || brand == "heix" || brand == "mif1" || brand == "msf1") return ImageFormat::heif;
    }
    return ImageFormat::unknown;
}

LogLevel logLevelFromText(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == "error") return LogLevel::error;
    if (t == "warn" || t == "warning") return LogLevel::warn;
    if (t == "info") return LogLevel::info;
    if (t == "debug") return LogLevel::debug;
    return LogLevel::warn;
}

QString recoveryMethodLabel(RecoveryMethod m) {
    switch (m) {
    case RecoveryMethod::none: return "No maintenance needed";
    case RecoveryMethod::repair: return "Automatic repair";
    case RecoveryMethod::backup: return "Restored from backup";
    case RecoveryMethod::fresh: return "Fresh library created";
    }
    return {};
}

// Each number here is read back to the same member by backupIntervalFor, so the two must change
// together: weekly gives 168, which is above 48 and reads as weekly.
int backupIntervalHours(BackupInterval b) {
    switch (b) {
    case BackupInterval::disabled: return 0;
    case BackupInterval::sixHours: return 6;
    case BackupInterval::twelveHours: return 12;
    case BackupInterval::twentyFourHours: return 24;
    case BackupInterval::fortyEightHours: return 48;
    case BackupInterval::weekly: return 168;
    }
    return 24;
}

QString backupIntervalLabel(BackupInterval b) {
    switch (b) {
    case BackupInterval::disabled: return "Disabled";
    case BackupInterval::sixHours: return "Every 6 hours";
    case BackupInterval::twelveHours: return "Every 12 hours";
    case BackupInterval::twentyFourHours: return "Every 24 hours";
    case BackupInterval::fortyEightHours: return "Every 48 hours";
    case BackupInterval::weekly: return "Weekly";
    }
    return {};
}

// The bounds are tested in rising order and the first that fits wins: 7 gives twelveHours, 30
// fortyEightHours, 49 weekly. Zero must be tested first, or it would pass as "up to 6".
BackupInterval backupIntervalFor(qint64 hours) {
    if (hours == 0) return BackupInterval::disabled;
    // A negative value is no choice the program writes; reading it as the
    // shortest interval keeps backups on rather than silently off.
    if (hours <= 6) return BackupInterval::sixHours;
    if (hours <= 12) return BackupInterval::twelveHours;
    if (hours <= 24) return BackupInterval::twentyFourHours;
    if (hours <= 48) return BackupInterval::fortyEightHours;
    return BackupInterval::weekly;
}

QString menuActionLabel(MenuAction a) {
    switch (a) {
    case MenuAction::select: return "Select";
    case MenuAction::open: return "Open";
    case MenuAction::edit: return QStringLiteral("Edit…");
    case MenuAction::addCover: return QStringLiteral("Add cover…");
    case MenuAction::removeCover: return "Remove cover";
    case MenuAction::move: return QStringLiteral("Move to section…");
    case MenuAction::changeStatus: return QStringLiteral("Change status…");
    case MenuAction::deleteItem: return "Delete";
    }
    return {};
}

QString sortOptionLabel(SortOption s) {
    switch (s) {
    case SortOption::dateAdded: return "Date Added";
    case SortOption::dateOpened: return "Last Opened";
    case SortOption::title: return "Title";
    case SortOption::series: return "Series";
    case SortOption::wordCount: return "Word Count";
    case SortOption::bookCount: return "Book Count";
    }
    return {};
}

QString searchFieldLabel(SearchField f) {
    switch (f) {
    case SearchField::title: return "Title";
    case SearchField::tags: return "Tags";
    case SearchField::summary: return "Summary";
    case SearchField::status: return "Status";
    case SearchField::allFields: return "All Fields";
    }
    return {};
}

// ------------------------------------------------------------ writing status

WritingStatus writingStatusFromKey(const std::optional<QString>& key) {
    // A missing key counts as empty, so callers need no null check of their own.
    if (!key) return WritingStatus::empty;
    return enumFromName(*key, WritingStatus::empty);
}

QString writingStatusKey(WritingStatus s) { return enumName(s); }

QString writingStatusLabel(WritingStatus s) {
    switch (s) {
    case WritingStatus::empty: return "No Status";
    case WritingStatus::idea: return "Idea";
    case WritingStatus::drafting: return "Drafting";
    case WritingStatus::editing: return "Editing";
    case WritingStatus::publishing: return "Publishing";
    case WritingStatus::completed: return "Completed";
    case WritingStatus::onHold: return "On Hold";
    }
    return {};
}

QColor writingStatusColor(WritingStatus s) {
    switch (s) {
    case WritingStatus::empty: return QColor(0xBD, 0xBD, 0xBD);
    case WritingStatus::idea: return QColor(0x75, 0x75, 0x75);
    case WritingStatus::drafting: return QColor(0x21, 0x96, 0xF3);
    case WritingStatus::editing: return QColor(0xFF, 0x98, 0x00);
    case WritingStatus::publishing: return QColor(0x9C, 0x27, 0xB0);
    case WritingStatus::completed: return QColor(0x4C, 0xAF, 0x50);
    case WritingStatus::onHold: return QColor(0xF4, 0x43, 0x36);
    }
    return {};
}

// Differs from writingStatusColor for idea alone, which gets a lighter grey (9E against 75).
QColor writingStatusDetailsColor(WritingStatus s) {
    return s == WritingStatus::idea ? QColor(0x9E, 0x9E, 0x9E) : writingStatusColor(s);
}

namespace {
// Lowers both sides, because a key may hold capitals of its own. Spaces are not trimmed, so a
// padded key does not match.
std::optional<WritingStatus> statusByFoldedKey(const QString& text) {
    const QString t = text.toLower();
    for (WritingStatus s : kAllWritingStatuses)
        if (t == writingStatusKey(s).toLower()) return s;
    return std::nullopt;
}
} // namespace

// A text that matches no key comes back unchanged, so a user's own status shows as it was typed.
// The null test must stay ahead of the dereference.
QString statusLabel(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return "No Status";
    if (auto s = statusByFoldedKey(*text)) return writingStatusLabel(*s);
    return *text;
}

// Gives no colour for an unmatched text, leaving the choice of a substitute to the caller.
std::optional<QColor> statusColour(const QString& text) {
    if (auto s = statusByFoldedKey(text)) return writingStatusColor(*s);
    return std::nullopt;
}

// 999 stays "999", 1000 gives "1.0K" and 12345 gives "12.3K". Negative numbers fall under the
// first test and are written in full.
QString compactCount(qint64 n) {
    if (n < 1000) return QString::number(n);
    if (n >= 1'000'000) return QString::number(double(n) / 1e6, 'f', 1) + 'M';
    // A value that rounds to 1000.0K reads as millions.
    const double k = std::round(double(n) / 100.0) / 10.0;
    // 999949 rounds to 999.9 and stays in K; 999950 rounds to 1000.0 and comes out as "1.0M".
    if (k >= 1000.0) return QString::number(double(n) / 1e6, 'f', 1) + 'M';
    return QString::number(double(n) / 1000.0, 'f', 1) + 'K';
}

} // namespace penmark
