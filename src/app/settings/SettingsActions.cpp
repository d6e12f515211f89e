/*
 * Carries out what the settings page offers: changing and resetting preferences, backing up,
 * opening links and folders, and preparing the log view. Preferences live twice, in state holders
 * that the screens watch and in stored rows, and the functions here keep the two together.
 * Failures are mostly turned into a log line plus a false, an empty value or a text to show, so
 * callers test the result instead of catching.
 */
#include "app/settings/SettingsActions.h"

#include "BuildInfo.h"
#include "app/state/Preferences.h"
#include "app/state/Providers.h"
#include "data/backup/BackupService.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "data/log/LogActions.h"
#include "data/settings/Settings.h"
#include "platform/Desktop.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <cmath>

namespace penmark::settings {

// ------------------------------------------------------------- preferences

QString themeModeLabel(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::light: return QStringLiteral("Light");
    case ThemeMode::dark: return QStringLiteral("Dark");
    case ThemeMode::system: break;
    }
    // The system mode leaves the switch and lands here, together with any value outside the enum.
    return QStringLiteral("System");
}

void setThemeMode(state::Container& c, ThemeMode mode) { state::saveThemeMode(c, mode); }

const QList<FontSizeEntry>& fontSizeEntries() {
    // Each entry has the text to show, the value that identifies it and its scale. The values must
    // match the strings fontSizeValueFor returns, or fontScaleFor no longer finds them.
    static const QList<FontSizeEntry> entries = {{"Small (Default)", "Small (Default)", 1.0},
                                                 {"Medium (1.07x)", "Medium", 1.07},
                                                 {"Large (1.15x)", "Large", 1.15},
                                                 {"Extra Large (1.30x)", "Extra Large", 1.3}};
    return entries;
}

QString fontSizeValueFor(double scale) {
    // NaN fails every comparison below and would end at the last line anyway; the test makes that
    // choice explicit.
    if (std::isnan(scale)) return QStringLiteral("Extra Large");
    // Each limit lies between two neighbouring scales, so a stored scale that matches no entry
    // still gets one: 0.9 gives Small, 1.1 Medium, 1.12 Large and 1.25 Extra Large. Taking that
    // value through fontScaleFor snaps the scale, so 1.12 comes back as 1.15.
    if (scale <= 1.0) return QStringLiteral("Small (Default)");
    if (scale <= 1.1) return QStringLiteral("Medium");
    if (scale <= 1.22) return QStringLiteral("Large");
    return QStringLiteral("Extra Large");
}

double fontScaleFor(const QString& entryValue) {
    for (const FontSizeEntry& e : fontSizeEntries())
        if (e.value == entryValue) return e.scale;
    // A value that matches no entry falls back to the default scale.
    return 1.0;
}

void setFontScale(state::Container& c, double scale) { state::saveFontScale(c, scale); }

void setShortcutsBarVisible(state::Container& c, bool visible) {
    // The holder changes before the database is touched, so the bar reacts even when require() or
    // the write throws.
    c.read(state::shortcutsBarVisibilityProvider).setByUser(visible);
    try {
        upsertSettingRow(c.read(state::appDatabaseProvider).require(), state::prefs::shortcutsBarVisible.storedName,
                         visible ? QStringLiteral("true") : QStringLiteral("false"));
    } catch (...) {
        // The bar follows the choice for this run; the row is a convenience.
    }
}

void toggleLibraryViewMode(state::Container& c) {
    auto& holder = c.read(state::libraryViewModeProvider);
    const LibraryViewMode next =
        holder.value() == LibraryViewMode::sections ? LibraryViewMode::flatBooks : LibraryViewMode::sections;
    // Switched before the write: if storing fails, the new mode stays on for this run and only the
    // change event is left out.
    holder.setByUser(next);
    const QString name = state::prefs::libraryViewMode.encode(next);
    if (!Settings::write(state::prefs::libraryViewMode.storedName, name)) {
        logWarn(QStringLiteral("Failed to save library view mode: the value could not be stored"));
        return;
    }
    logDebugEvent("library_view_mode_changed", {{"mode", name}});
}

const QList<BackupInterval>& backupIntervalChoices() {
    static const QList<BackupInterval> all = {BackupInterval::disabled,        BackupInterval::sixHours,
                                              BackupInterval::twelveHours,     BackupInterval::twentyFourHours,
                                              BackupInterval::fortyEightHours, BackupInterval::weekly};
    return all;
}

void setBackupInterval(state::Container& c, BackupInterval interval) { state::saveBackupInterval(c, interval); }

// ------------------------------------------------------------------ reset

const QStringList& resetBullets() {
    static const QStringList lines = {"Saved theme preference", "Saved import file-type choices",
                                      "Stored GitHub token for update checks", "UI preferences (window size, layout)"};
    return lines;
}

namespace {

// Every preference the page or the library shows goes back to its default
// now: the rows are gone, and the store's announcements died with it.
void resetHolders(state::Container& c) {
    using namespace state;
    // The theme and the backup interval are held as AsyncValue, so their defaults are wrapped as
    // data; the other holders take the plain value.
    c.read(themeModeProvider).set(AsyncValue<ThemeMode>::data(prefs::themeMode.defaultValue));
    c.read(fontScaleProvider).set(prefs::fontScale.defaultValue);
    c.read(shortcutsBarVisibilityProvider).set(prefs::shortcutsBarVisible.defaultValue);
    c.read(libraryViewModeProvider).set(prefs::libraryViewMode.defaultValue);
    c.read(cardSizeProvider).set(prefs::cardSize.defaultValue);
    c.read(bookCardSizeProvider).set(prefs::bookCardSize.defaultValue);
    c.read(hideEmptySectionsProvider).set(prefs::hideEmptySections.defaultValue);
    c.read(showHoverPreviewProvider).set(prefs::showHoverPreview.defaultValue);
    c.read(showTooltipsProvider).set(prefs::showTooltips.defaultValue);
    c.read(hideExtensionsProvider).set(prefs::hideExtensions.defaultValue);
    c.read(backupIntervalProvider).set(AsyncValue<BackupInterval>::data(prefs::backupInterval.defaultValue));
}

} // namespace

bool resetToDefaultsController(state::Container& c) {
    try {
        // Opening the store and deleting its rows share one try: if either throws, the function
        // returns false before a holder has changed, and the screens go on showing the preferences
        // they had.
        Settings::init(&c.read(state::appDatabaseProvider).require());
        // One transaction: every row but the shortcut links, or none.
        Settings::deleteStorage();
    } catch (const std::exception& e) {
        logError("settings_delete_storage_failed", {{"error", errorText(e)}});
        return false;
    }
    try {
        // The rows are already gone here, so a failed close is only logged; the holders must still
        // be reset and the result is still true.
        Settings::close();
    } catch (const std::exception& e) {
        logError("settings_close_failed", {{"error", errorText(e)}});
    }
    resetHolders(c);
    return true;
}

// ----------------------------------------------------------- manual backup

ManualBackupOutcome runManualBackup() {
    // An empty result means no backup was made. The reason shown is the general one unless backups
    // are being held, which is asked only after the failure: a held reason of "disk full" reads
    // "Backups are paused: disk full."
    const std::optional<QString> path = backup::createUnifiedBackup(false);
    if (path) return {path, QStringLiteral("Backup Created"), *path};
    QString why = QStringLiteral("The backup could not be made. Details are in the log.");
    if (const auto held = backup::regularBackupsHeld()) why = "Backups are paused: " + *held + '.';
    return {std::nullopt, QStringLiteral("Backup Failed"), why};
}

// -------------------------------------------------------- about, support

QString aboutVersionText(const QString& version, const QString& buildNumber) {
    QString v;
    // Version "1.2" with build "5" gives "Version 1.2+5", and without a build "Version 1.2". When
    // both are empty a dash stands in, so the line never ends in nothing.
    if (version.isEmpty() && buildNumber.isEmpty()) v = QString(QChar(0x2014));
    else if (!buildNumber.isEmpty()) v = version + '+' + buildNumber;
    else v = version;
    return "Version " + v;
}

QString aboutVersionText() {
    return aboutVersionText(QString::fromLatin1(build::kVersion), QString::fromLatin1(build::kBuildNumber));
}

QString supportEmail() { return QString::fromUtf8(build::kSupportEmail); }
QString companyWebsiteText() { return QString::fromUtf8(build::kWebsiteText); }
QString companyWebsiteUrl() { return QString::fromUtf8(build::kWebsiteUrl); }
QString companyCopyright() { return QString::fromUtf8(build::kCopyright); }

bool openCompanyWebsite() {
    if (platform::openLink(companyWebsiteUrl())) return true;
    logError("open_website_failed",
             {{"source", "Settings"}, {"url", companyWebsiteUrl()}, {"result", "controller_returned_false"}});
    return false;
}

bool openSettingsFolder() {
    // A refusal by the desktop and an exception both reach the error line below and return false;
    // an exception is logged with its own text first.
    try {
        if (platform::openWithSystem(getAppFolder())) return true;
    } catch (const std::exception& e) {
        logError("openSettingsFolderController failed: " + errorText(e));
    }
    logError("open_settings_folder_failed", {{"source", "Settings"}, {"result", "controller_returned_false"}});
    return false;
}

void copyToClipboard(const QString& text) {
    // The order matters: the clipboard may be asked for only once a GUI application exists, so
    // qGuiApp is tested first.
    if (!qGuiApp || !QGuiApplication::clipboard()) {
        logError("clipboard_copy_failed", {{"source", "Settings"}, {"error", "no clipboard"}});
        return;
    }
    QGuiApplication::clipboard()->setText(text);
}

// ------------------------------------------------------------------- logs

std::optional<QString> locateLogsDirectory() {
    try {
        const QString folder = logsFolder();
        // A path that doesn't exist, or that names a file, counts as no folder and gives an empty
        // result, as does an exception.
        if (QFileInfo(folder).isDir()) return folder;
    } catch (const std::exception& e) {
        logError("locateLogsDirectory failed: " + errorText(e));
    }
    return std::nullopt;
}

// Fills in as much as can be found. Without a folder only the notice is set; with an empty folder
// the folder is kept beside the notice; otherwise the first listed file is selected and there is
// no notice.
LogsViewStart startLogsView() {
    LogsViewStart start;
    const std::optional<QString> folder = locateLogsDirectory();
    if (!folder) {
        start.notice = QStringLiteral("No logs folder found.");
        return start;
    }
    start.folder = *folder;
    start.files = listLogFiles(*folder);
    // The empty test must come before first(), which may not be called on an empty list.
    if (start.files.isEmpty()) start.notice = QStringLiteral("No log files found.");
    else start.selected = start.files.first();
    return start;
}

} // namespace penmark::settings
