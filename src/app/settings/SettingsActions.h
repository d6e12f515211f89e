#pragma once

#include "app/state/Container.h"
#include "data/records/Enums.h"
#include "platform/ThemeMode.h"

#include <QString>
#include <QStringList>
#include <optional>

// The work behind the Settings page: the preferences it sets, the reset,
// the manual backup, the about and support texts, and the start of the
// Logs dialog. No widgets: the page and its dialogs call these.
namespace penmark::settings {

// ------------------------------------------------------------- preferences

// "System", "Light", "Dark", in this order.
QString themeModeLabel(ThemeMode mode);
void setThemeMode(state::Container& c, ThemeMode mode);

// The font size drop-down: "Small (Default)", "Medium (1.07x)",
// "Large (1.15x)", "Extra Large (1.30x)"; entries carry "Small (Default)",
// "Medium", "Large", "Extra Large".
struct FontSizeEntry {
    QString label;
    QString value;
    double scale;
};
const QList<FontSizeEntry>& fontSizeEntries();
// The entry's value shown for a scale: up to 1.0 small, up to 1.1 medium, up
// to 1.22 large, above (or not a number) extra large.
QString fontSizeValueFor(double scale);
// The scale an entry stores: 1.0, 1.07, 1.15, 1.3; any other value 1.0.
double fontScaleFor(const QString& entryValue);
void setFontScale(state::Container& c, double scale);

void setShortcutsBarVisible(state::Container& c, bool visible);
// Flips sections / all books and stores the new mode (the store opens again
// when a reset closed it).
void toggleLibraryViewMode(state::Container& c);

// The drop-down's members in order; each shows backupIntervalLabel ("Off",
// "Every 6 hours", …, "Weekly").
const QList<BackupInterval>& backupIntervalChoices();
void setBackupInterval(state::Container& c, BackupInterval interval);

// ------------------------------------------------------------------ reset

inline constexpr auto kResetTitle = "Reset settings";
inline constexpr auto kResetText =
    "This will clear application preferences (non-destructive). The following will be removed:";
const QStringList& resetBullets(); // the four lines the dialog lists
inline constexpr auto kResetButton = "Reset";
inline constexpr auto kResetDoneTitle = "Settings Reset";
inline constexpr auto kResetDoneText = "Application settings have been cleared.";
inline constexpr auto kResetFailedTitle = "Reset Failed";
inline constexpr auto kResetFailedText = "Could not reset settings. Please try again.";

// Deletes every stored preference but the writer's shortcut links
// ("shortcuts_bar_items") in one transaction, then closes the store (it
// opens again on the next change), and puts every preference holder back to
// its default at once. False when anything failed (logged); nothing is
// deleted then.
bool resetToDefaultsController(state::Container& c);

// ----------------------------------------------------------- manual backup

// A verified backup of the library through the backup service, kept among
// the five newest: its path, or the failure's text.
struct ManualBackupOutcome {
    std::optional<QString> path;
    QString title;   // "Backup Created" or "Backup Failed"
    QString message; // the path, or why it failed
};
ManualBackupOutcome runManualBackup();

// -------------------------------------------------------- about, support

// "Version " + "<version>+<build>" (the version alone without a build
// number, "—" when both are empty).
QString aboutVersionText(const QString& version, const QString& buildNumber);
QString aboutVersionText(); // of this build

QString supportEmail();
QString companyWebsiteText();
QString companyWebsiteUrl();
QString companyCopyright();
// Opens the maker's web site in the browser; false (logged
// "open_website_failed") when the desktop refused it.
bool openCompanyWebsite();
// Opens the application folder in the file manager; false (logged
// "open_settings_folder_failed") on failure.
bool openSettingsFolder();
void copyToClipboard(const QString& text);

// ------------------------------------------------------------------- logs

// The "Logs" folder when it exists.
std::optional<QString> locateLogsDirectory();
// What "View Logs" opens: a notice ("No logs folder found." / "No log files
// found.") or the dialog's start: the folder, the day files newest first
// and the selected (newest) one.
struct LogsViewStart {
    std::optional<QString> notice;
    QString folder;
    QStringList files;
    QString selected;
};
LogsViewStart startLogsView();

} // namespace penmark::settings
