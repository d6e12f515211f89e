#include "app/state/Providers.h"

#include "data/db/AppDatabase.h"
#include "data/hub/HubIds.h"
#include "data/hub/HubPageStore.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace penmark::state {

namespace {

// Runs a step on the holder as soon as the current one has finished; a
// holder discarded meanwhile drops it.
template <class H, class F> void queueOn(H* holder, F step) {
    QPointer<H> alive(holder);
    QMetaObject::invokeMethod(
        holder, [alive, step = std::move(step)]() mutable {
            if (alive) step(*alive);
        },
        Qt::QueuedConnection);
}

template <class T> std::unique_ptr<StateHolder<T>> plain(T initial) {
    return std::make_unique<StateHolder<T>>(std::move(initial));
}

// A stored real number, or the default for a missing row, a text that is no
// number, and a value that is not finite; then kept within the range.
double readBoundedReal(const QString& key, double fallback, double lo, double hi) {
    if (!Settings::containsKey(key)) return fallback;
    const double v = Settings::readAsync<double>(key, fallback);
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

} // namespace

// ----------------------------------------------------------------- database

AppDatabase& DatabaseHolder::database() const {
    if (m_bound) return *m_bound;
    if (!AppDatabase::isInitialized())
        throw StateError(QStringLiteral("Database not initialized. Call AppDatabase.initialize() in main() before runApp()"));
    return AppDatabase::instance();
}

AppDatabase& DatabaseHolder::require() const { return m_bound ? *m_bound : AppDatabase::instance(); }

const Provider<DatabaseHolder> appDatabaseProvider(
    "appDatabaseProvider", [](Container&) { return std::make_unique<DatabaseHolder>(); });

Override overrideDatabase(AppDatabase& db) {
    return overrideWith<DatabaseHolder>(appDatabaseProvider,
                                        [&db](Container&) { return std::make_unique<DatabaseHolder>(&db); });
}

// -------------------------------------------------------------- hub pages

HubPagesState loadHubPages(AppDatabase& db) {
    const HubPageStore store(db);
    QList<HubPageModel> pages = store.listPages();
    if (!pages.isEmpty()) return {pages, pages.first().id};
    store.ensureDefaultPage();
    return {store.listPages(), kDefaultPageId};
}

const Provider<HubPagesHolder> hubPagesProvider("hubPagesProvider", [](Container& c) {
    auto holder = std::make_unique<HubPagesHolder>(AsyncValue<HubPagesState>::loading());
    queueOn(holder.get(), [&c](HubPagesHolder& h) {
        try {
            h.set(AsyncValue<HubPagesState>::data(loadHubPages(c.read(appDatabaseProvider).require())));
        } catch (const std::exception& e) {
            h.set(AsyncValue<HubPagesState>::failure(errorText(e)));
        }
    });
    return holder;
});

const Provider<StateHolder<QString>> currentPageIdProvider("currentPageIdProvider", [](Container& c) {
    HubPagesHolder& pages = c.read(hubPagesProvider);
    const auto current = [&pages] {
        return pages.value().hasData() ? pages.value().data().currentPageId : QString();
    };
    auto holder = plain(current());
    QObject::connect(&pages, &HolderBase::changed, holder.get(),
                     [h = holder.get(), current] { h->set(current()); });
    return holder;
});

// -------------------------------------------------------- sort and filter

const Provider<StateHolder<SortFilterMap>> sectionSortFilterProvider(
    "sectionSortFilterProvider", [](Container&) { return plain(SortFilterMap{}); });

void ensureSortFilterEntry(Container& c, const QString& key) {
    auto& map = c.read(sectionSortFilterProvider);
    if (map.value().contains(key)) return;
    SortFilterMap next = map.value();
    next.insert(key, SortFilterState{});
    map.set(next);
}

const ProviderFamily<StateHolder<SortFilterState>> sectionSortFilterStateProvider(
    "sectionSortFilterStateProvider", [](Container& c, const QString& sectionId) {
        auto& map = c.read(sectionSortFilterProvider);
        auto holder = plain(map.value().value(sectionId, SortFilterState{}));
        QObject::connect(&map, &HolderBase::changed, holder.get(), [h = holder.get(), &map, sectionId] {
            h->set(map.value().value(sectionId, SortFilterState{}));
        });
        if (!map.value().contains(sectionId))
            queueOn(&map, [&c, sectionId](auto&) { ensureSortFilterEntry(c, sectionId); });
        return holder;
    });

// ------------------------------------------------------------ screen state

const Provider<StateHolder<std::optional<QString>>> selectedSectionIdProvider(
    "selectedSectionIdProvider", [](Container&) { return plain(std::optional<QString>()); });
const Provider<StateHolder<LoadProgress>> libraryLoadProgressProvider(
    "libraryLoadProgressProvider", [](Container&) { return plain(LoadProgress()); });
const Provider<StateHolder<ImportState>> importProvider(
    "importProvider", [](Container&) { return plain(ImportState{}); });
const Provider<StateHolder<QStringList>> globalSearchProvider(
    "globalSearchProvider", [](Container&) { return plain(QStringList()); });
const Provider<StateHolder<SearchField>> searchFieldProvider(
    "searchFieldProvider", [](Container&) { return plain(SearchField::allFields); });
const Provider<StateHolder<int>> navigationControllerProvider(
    "navigationControllerProvider", [](Container&) { return plain(0); });
const Provider<StateHolder<int>> hubResetSignalProvider(
    "hubResetSignalProvider", [](Container&) { return plain(0); });

// ------------------------------------------------------------ preferences

namespace {

const QString kThemeKey = QStringLiteral("theme_mode_v1");
const QString kFontScaleKey = QStringLiteral("font_scale_v1");
const QString kBackupKey = QStringLiteral("backup_interval_hours_v1");

// A preference whose first load runs in a queued step.
template <class T, class Load>
std::unique_ptr<PreferenceHolder<T>> preference(T initial, Load load) {
    auto holder = std::make_unique<PreferenceHolder<T>>(std::move(initial));
    queueOn(holder.get(), [load = std::move(load)](PreferenceHolder<T>& h) mutable { load(h); });
    return holder;
}

// Reloads on every announcement of the key, for as long as the holder lives.
template <class T, class Load> void follow(PreferenceHolder<T>& h, const QString& key, Load load) {
    auto watch = Settings::watch(key);
    QObject::connect(watch.get(), &SettingsWatch::changed, &h, [&h, load] {
        try {
            h.set(load());
        } catch (...) {
            // The loads log their own failures and give their defaults; should
            // one throw all the same, the value in effect stays.
        }
    });
    h.keepWatch(std::move(watch));
}

// The row-level flags: a present row sets the value, a missing row keeps
// it; a failed read keeps it too, or gives failValue when one is given.
enum class FlagRule { exact, anyCase };
std::unique_ptr<PreferenceHolder<bool>> flag(Container& c, const QString& key, bool initial,
                                             FlagRule rule, std::optional<bool> failValue = {}) {
    return preference(initial, [&c, key, rule, failValue](PreferenceHolder<bool>& h) {
        try {
            const std::optional<QString> text = readSettingRow(c.read(appDatabaseProvider).require(), key);
            if (!text) return;
            h.setLoaded(rule == FlagRule::exact ? *text == QLatin1String("true")
                                                : text->toLower() == QLatin1String("true"));
        } catch (...) {
            if (failValue) h.setLoaded(*failValue);
        }
    });
}

std::unique_ptr<PreferenceHolder<double>> cardSize(const QString& key, double initial, double lo,
                                                   double hi, const char* failureEvent) {
    return preference(initial, [=](PreferenceHolder<double>& h) {
        double size = initial;
        try {
            Settings::init();
            size = readBoundedReal(key, initial, lo, hi);
        } catch (const std::exception& e) {
            logError(failureEvent, {{"error", errorText(e)}});
        }
        h.setLoaded(size);
    });
}

} // namespace

ThemeMode loadThemeMode() {
    try {
        Settings::init();
        if (!Settings::containsKey(kThemeKey)) return ThemeMode::system;
        switch (Settings::readAsync<qint64>(kThemeKey, 0)) {
        case 1: return ThemeMode::light;
        case 2: return ThemeMode::dark;
        default: return ThemeMode::system;
        }
    } catch (const std::exception& e) {
        logError("theme_load_failed", {{"error", errorText(e)}});
        return ThemeMode::system;
    }
}

double loadFontScale() {
    try {
        Settings::init();
        // Kept within the sizes the settings offer: a stored 0 or 50 would
        // leave a window nobody can read or use.
        return readBoundedReal(kFontScaleKey, 1.0, kMinFontScale, kMaxFontScale);
    } catch (const std::exception& e) {
        logError("font_scale_load_failed", {{"error", errorText(e)}});
        return 1.0;
    }
}

BackupInterval loadBackupInterval() {
    try {
        Settings::init();
        return backupIntervalFor(Settings::readAsync<qint64>(kBackupKey, 24));
    } catch (const std::exception& e) {
        logError("backup_interval_load_failed", {{"error", errorText(e)}});
        return BackupInterval::twentyFourHours;
    }
}

const Provider<PreferenceHolder<AsyncValue<ThemeMode>>> themeModeProvider("themeModeProvider", [](Container&) {
    using V = AsyncValue<ThemeMode>;
    return preference(V::loading(), [](PreferenceHolder<V>& h) {
        h.setLoaded(V::data(loadThemeMode()));
        follow(h, kThemeKey, [] { return V::data(loadThemeMode()); });
    });
});

const Provider<PreferenceHolder<double>> fontScaleProvider("fontScaleProvider", [](Container&) {
    return preference(1.0, [](PreferenceHolder<double>& h) {
        h.setLoaded(loadFontScale());
        follow(h, kFontScaleKey, [] { return loadFontScale(); });
    });
});

const Provider<PreferenceHolder<bool>> shortcutsBarVisibilityProvider(
    "shortcutsBarVisibilityProvider",
    [](Container& c) { return flag(c, "shortcuts_bar_visible", true, FlagRule::anyCase, true); });

const Provider<PreferenceHolder<LibraryViewMode>> libraryViewModeProvider(
    "libraryViewModeProvider", [](Container&) {
        return preference(LibraryViewMode::sections, [](PreferenceHolder<LibraryViewMode>& h) {
            try {
                Settings::init();
                const QString name = Settings::readAsync<QString>("library_view_mode", QString());
                if (!name.isEmpty()) h.setLoaded(enumFromName(name, LibraryViewMode::sections));
            } catch (const std::exception& e) {
                logWarn("Failed to load library view mode: " + errorText(e));
            }
        });
    });

const Provider<PreferenceHolder<double>> cardSizeProvider("cardSizeProvider", [](Container&) {
    return cardSize("hub_card_size_v2", 380.0, 260.0, 600.0, "card_size_load_failed");
});
const Provider<PreferenceHolder<double>> bookCardSizeProvider("bookCardSizeProvider", [](Container&) {
    return cardSize("hub_book_card_size_v1", 260.0, 200.0, 600.0, "book_card_size_load_failed");
});

const Provider<PreferenceHolder<bool>> hideEmptySectionsProvider(
    "hideEmptySectionsProvider", [](Container& c) { return flag(c, "hide_empty_sections", false, FlagRule::exact); });
const Provider<PreferenceHolder<bool>> showHoverPreviewProvider(
    "showHoverPreviewProvider", [](Container& c) { return flag(c, "show_hover_preview", true, FlagRule::exact); });
const Provider<PreferenceHolder<bool>> showTooltipsProvider(
    "showTooltipsProvider", [](Container& c) { return flag(c, "show_tooltips", true, FlagRule::exact); });
const Provider<PreferenceHolder<bool>> hideExtensionsProvider(
    "hideExtensionsProvider", [](Container& c) { return flag(c, "hide_extensions", false, FlagRule::exact); });

const Provider<PreferenceHolder<AsyncValue<BackupInterval>>> backupIntervalProvider(
    "backupIntervalProvider", [](Container&) {
        using V = AsyncValue<BackupInterval>;
        return preference(V::loading(), [](PreferenceHolder<V>& h) { h.setLoaded(V::data(loadBackupInterval())); });
    });

// ------------------------------------------------------------------ saves

namespace {

// Writes after the value is in effect; a failure is only logged, and the
// value stays, so the screen shows what the user chose.
template <class T> void store(const QString& key, const T& value, const char* failureEvent) {
    try {
        Settings::init();
        if (!Settings::write(key, value))
            logError(failureEvent, {{"error", QStringLiteral("the value could not be stored")}});
    } catch (const std::exception& e) {
        logError(failureEvent, {{"error", errorText(e)}});
    }
}

} // namespace

void saveThemeMode(Container& c, ThemeMode mode) {
    c.read(themeModeProvider).setByUser(AsyncValue<ThemeMode>::data(mode));
    store(kThemeKey, qint64(mode), "theme_save_failed");
}

void saveFontScale(Container& c, double scale) {
    c.read(fontScaleProvider).setByUser(scale);
    store(kFontScaleKey, scale, "font_scale_save_failed");
}

void saveBackupInterval(Container& c, BackupInterval interval) {
    c.read(backupIntervalProvider).setByUser(AsyncValue<BackupInterval>::data(interval));
    store(kBackupKey, qint64(backupIntervalHours(interval)), "backup_interval_save_failed");
}

} // namespace penmark::state
