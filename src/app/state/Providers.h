#pragma once

#include "app/state/Container.h"
#include "app/state/Destination.h"
#include "data/records/Enums.h"
#include "data/records/LibraryRecords.h"
#include "data/records/ResultRecords.h"
#include "data/settings/Settings.h"
#include "platform/ThemeMode.h"

#include <QFuture>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// The shared holders of the library screens and their first values.
namespace penmark {
class AppDatabase;
} // namespace penmark

namespace penmark::state {

// ----------------------------------------------------------------- database

// The open library database. Bound by start-up to the database it opened;
// unbound it answers the process-wide instance.
class DatabaseHolder : public HolderBase {
public:
    explicit DatabaseHolder(AppDatabase* bound = nullptr) : m_bound(bound) {}
    // The holder's value. Unbound and before the database is open it fails
    // with "Database not initialized. Call AppDatabase.initialize() in main()
    // before runApp()".
    AppDatabase& database() const;
    // What services use before their first statement: the same database, and
    // before it is open the guard of AppDatabase::instance() ("... first.").
    AppDatabase& require() const;

private:
    AppDatabase* m_bound;
};
extern const Provider<DatabaseHolder> appDatabaseProvider;
Override overrideDatabase(AppDatabase& db);

// -------------------------------------------------------------- hub pages

struct HubPagesState {
    QList<HubPageModel> pages; // in page order
    QString currentPageId;
    bool operator==(const HubPagesState&) const = default;
};

// Loading at first; then the pages of the database, where an empty table
// first gets the default page ("default-page", "Main"). A failure of the
// load is the holder's value. The current page is kept here only, never
// stored: each run of the program starts on the first page.
class HubPagesNotifier : public AsyncHolder<HubPagesState> {
public:
    using AsyncHolder<HubPagesState>::AsyncHolder;

    // Runs then once the value is no longer loading (at once when it is
    // not), or after timeoutMs when that comes first (never, for -1); then
    // runs once. Nothing runs once context is gone.
    void whenSettled(QObject* context, std::function<void()> then, int timeoutMs = -1);

    // Makes the page current once the pages have loaded: a copy of the state
    // whose currentPageId is the id, the pages unchanged. Nothing is written,
    // and the id need not name a page of the list. Fails with the load's
    // message when the pages could not be loaded.
    QFuture<void> selectHubPage(const QString& pageId);
};
using HubPagesHolder = HubPagesNotifier;
extern const Provider<HubPagesHolder> hubPagesProvider;
// The pages, creating the default page in an empty table.
HubPagesState loadHubPages(AppDatabase& db);

// The current page of the hub pages (empty while they load); its watchers
// hear only of a change of page.
extern const Provider<StateHolder<QString>> currentPageIdProvider;

// -------------------------------------------------------- sort and filter

using SortFilterMap = QHash<QString, SortFilterState>;
extern const Provider<StateHolder<SortFilterMap>> sectionSortFilterProvider;
// One section's state: its entry of sectionSortFilterProvider, or the default
// at once while an entry with the default is added in a queued step.
extern const ProviderFamily<StateHolder<SortFilterState>> sectionSortFilterStateProvider;
// Adds the default state for a key the map lacks; otherwise nothing.
void ensureSortFilterEntry(Container& c, const QString& key);

// ------------------------------------------------------------ screen state

extern const Provider<StateHolder<std::optional<QString>>> selectedSectionIdProvider;
using LoadProgress = std::optional<std::pair<qint64, qint64>>; // (loaded, total)
extern const Provider<StateHolder<LoadProgress>> libraryLoadProgressProvider;
extern const Provider<StateHolder<ImportState>> importProvider;
extern const Provider<StateHolder<QStringList>> globalSearchProvider;
extern const Provider<StateHolder<SearchField>> searchFieldProvider;
extern const Provider<StateHolder<Destination>> navigationControllerProvider;
extern const Provider<StateHolder<int>> hubResetSignalProvider;

// ------------------------------------------------------------ preferences

// A preference: its default at once, then the stored value once the queued
// first load has run. A value the user set before that load finished is
// kept; later announcements of the key replace the value with set().
template <class T> class PreferenceHolder : public StateHolder<T> {
public:
    using StateHolder<T>::StateHolder;
    void setByUser(T v) {
        m_userSet = true;
        this->set(std::move(v));
    }
    void setLoaded(T v) {
        m_loaded = true;
        if (!m_userSet) this->set(std::move(v));
    }
    bool loaded() const { return m_loaded; }
    // Follows the store's announcements of its key for as long as it lives.
    void keepWatch(std::unique_ptr<SettingsWatch> w) { m_watch = std::move(w); }

private:
    bool m_userSet = false;
    bool m_loaded = false;
    std::unique_ptr<SettingsWatch> m_watch;
};

// Loading until the stored mode is read (then follows "theme_mode_v1").
extern const Provider<PreferenceHolder<AsyncValue<ThemeMode>>> themeModeProvider;
// 1.0, then "font_scale_v1" within the offered 1.0 to 1.3 (follows the key).
extern const Provider<PreferenceHolder<double>> fontScaleProvider;
extern const Provider<PreferenceHolder<bool>> shortcutsBarVisibilityProvider;
extern const Provider<PreferenceHolder<LibraryViewMode>> libraryViewModeProvider;
extern const Provider<PreferenceHolder<double>> cardSizeProvider;     // 380, 260 to 600
extern const Provider<PreferenceHolder<double>> bookCardSizeProvider; // 260, 200 to 600
extern const Provider<PreferenceHolder<bool>> hideEmptySectionsProvider;
extern const Provider<PreferenceHolder<bool>> showHoverPreviewProvider;
extern const Provider<PreferenceHolder<bool>> showTooltipsProvider;
extern const Provider<PreferenceHolder<bool>> hideExtensionsProvider;
extern const Provider<PreferenceHolder<AsyncValue<BackupInterval>>> backupIntervalProvider;

inline constexpr double kMinFontScale = 1.0;
inline constexpr double kMaxFontScale = 1.3;

// The loads behind the preference holders; none of them throws.
ThemeMode loadThemeMode();
double loadFontScale();
BackupInterval loadBackupInterval();

// The new value takes effect at once and stays in effect when it cannot be
// stored; the failure is logged.
void saveThemeMode(Container& c, ThemeMode mode);
void saveFontScale(Container& c, double scale);
void saveBackupInterval(Container& c, BackupInterval interval);

} // namespace penmark::state
