/*
 * Creates the shared holders of the screens and connects them to the database and the settings
 * store. A provider returns its holder with a first value at once; hub pages and preferences then
 * load in a queued step and replace that value through set(). The current page and a section's
 * sort state are derived: they copy from another holder and listen to its changed(). Preference
 * loads and saves both work from the Preference table, whose access field chooses between a
 * database row and the settings store. A save changes the holder first and writes afterwards.
 */
#include "app/state/Providers.h"

#include "app/state/Preferences.h"

#include "data/db/AppDatabase.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"

#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace penmark::state {

namespace {

// Runs a step on the holder as soon as the current one has finished; a
// holder discarded meanwhile drops it.
template <class H, class F> void queueOn(H* holder, F step) {
    QPointer<H> alive(holder);
    // Queued even though caller and holder may share a thread: a direct call would run the step
    // while the provider is still building its holder. The step therefore needs a running event
    // loop.
    QMetaObject::invokeMethod(
        holder, [alive, step = std::move(step)]() mutable {
            if (alive) step(*alive);
        },
        Qt::QueuedConnection);
}

// The holder's type is deduced from the argument, so callers pass a value of the exact type, such
// as QStringList().
template <class T> std::unique_ptr<StateHolder<T>> plain(T initial) {
    return std::make_unique<StateHolder<T>>(std::move(initial));
}

} // namespace

// ----------------------------------------------------------------- database

AppDatabase& DatabaseHolder::database() const {
    // The process-wide instance is looked up on each call and not kept, so an unbound holder can
    // be created before that database is open.
    return m_bound ? *m_bound : AppDatabase::instance();
}

const Provider<DatabaseHolder> appDatabaseProvider(
    "appDatabaseProvider", [](Container&) { return std::make_unique<DatabaseHolder>(); });

// Only the address of db is kept, so it must outlive the containers that use the override.
Override overrideDatabase(AppDatabase& db) {
    return overrideWith<DatabaseHolder>(appDatabaseProvider,
                                        [&db](Container&) { return std::make_unique<DatabaseHolder>(&db); });
}

// -------------------------------------------------------------- hub pages

HubPagesState loadHubPages(AppDatabase& db) {
    // Pages with the same order_index are ordered by created_at. The order matters beyond display,
    // since the first page becomes the current one.
    const auto readPages = [&db] {
        QList<HubPageModel> pages;
        for (const HubPagesTableData& row : db.selectRows<HubPagesTableData>("ORDER BY order_index, created_at"))
            pages.append(HubPageModel::fromRow(row));
        return pages;
    };
    QList<HubPageModel> pages = readPages();
    if (!pages.isEmpty()) return {pages, pages.first().id};
    HubPagesTableCompanion page;
    page.id = QString::fromLatin1(kDefaultPageId);
    page.title = QString::fromLatin1(kDefaultPageTitle);
    page.orderIndex = qint64(0);
    // A default page that exists already (under another order) stays as it is.
    db.insert(page, InsertMode::ignore);
    // Reads the table again because the insert gave only id, title and order; the list then holds
    // the row as it was stored.
    return {readPages(), QString::fromLatin1(kDefaultPageId)};
}

void HubPagesNotifier::whenSettled(QObject* context, std::function<void()> then, int timeoutMs) {
    // A settled value runs then before this method returns, so callers must be ready for a
    // synchronous call.
    if (!value().isLoading()) {
        then();
        return;
    }
    // The signal and the timer each hold a copy of once, so the flag is shared between them. The
    // connection is shared as well, because once is built before connect() has returned it.
    auto done = std::make_shared<bool>(false);
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto once = [done, connection, then = std::move(then)] {
        // Whichever of signal and timer comes second stops here. Disconnecting silences only the
        // signal; a timer already started still fires.
        if (*done) return;
        *done = true;
        QObject::disconnect(*connection);
        then();
    };
    *connection = connect(this, &HolderBase::changed, context, [this, once] {
        if (!value().isLoading()) once();
    });
    // On a timeout then runs although the value may still be loading, so a caller that sets one
    // has to check the value itself. As the timer is tied to context, it is dropped along with it.
    if (timeoutMs >= 0) QTimer::singleShot(timeoutMs, context, once);
}

QFuture<void> HubPagesNotifier::selectHubPage(const QString& pageId) {
    // Held by a shared pointer because QPromise can only be moved, while std::function needs a
    // callable it can copy.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // Without a timeout the value is settled when this runs, so having no data means that the load
    // failed. If the holder is destroyed first, the step is dropped and the promise's destructor
    // cancels the future.
    whenSettled(this, [this, promise, pageId] {
        const AsyncValue<HubPagesState> current = value();
        if (current.hasData()) {
            HubPagesState next = current.data();
            next.currentPageId = pageId;
            set(AsyncValue<HubPagesState>::data(next));
        } else {
            promise->setException(std::make_exception_ptr(PenmarkError(current.error())));
        }
        // Comes after set(), so code waiting on the future finds the new page already current.
        promise->finish();
    });
    return promise->future();
}

const Provider<HubPagesHolder> hubPagesProvider("hubPagesProvider", [](Container& c) {
    auto holder = std::make_unique<HubPagesHolder>(AsyncValue<HubPagesState>::loading());
    // The database is looked up inside the queued step and its try block, so a database that is
    // not open yet also ends as a failure value and does not throw out of the provider.
    queueOn(holder.get(), [&c](HubPagesHolder& h) {
        try {
            h.set(AsyncValue<HubPagesState>::data(loadHubPages(c.read(appDatabaseProvider).database())));
        } catch (const std::exception& e) {
            h.set(AsyncValue<HubPagesState>::failure(errorText(e)));
        }
    });
    return holder;
});

const Provider<StateHolder<QString>> currentPageIdProvider("currentPageIdProvider", [](Container& c) {
    HubPagesHolder& pages = c.read(hubPagesProvider);
    // Gives an empty id after a failed load as well as during loading.
    const auto current = [&pages] {
        return pages.value().hasData() ? pages.value().data().currentPageId : QString();
    };
    auto holder = plain(current());
    // The holder is the connection's context, which ends the connection when the holder is
    // destroyed and keeps the raw pointer h valid.
    QObject::connect(&pages, &HolderBase::changed, holder.get(),
                     [h = holder.get(), current] { h->set(current()); });
    return holder;
});

// -------------------------------------------------------- sort and filter

const Provider<StateHolder<SortFilterMap>> sectionSortFilterProvider(
    "sectionSortFilterProvider", [](Container&) { return plain(SortFilterMap{}); });

void ensureSortFilterEntry(Container& c, const QString& key) {
    auto& map = c.read(sectionSortFilterProvider);
    // Several queued requests for one key may arrive. The later ones must not replace a state that
    // was set in the meantime.
    if (map.value().contains(key)) return;
    // Changes a copy and hands it to set(), since the watchers of the map, among them the section
    // holders, learn of a new entry through the holder.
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
        // Adding the entry directly would notify the map's watchers while this holder is still
        // being built. Until the step runs, the section shows the same default that the entry will
        // contain.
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
const Provider<StateHolder<Destination>> navigationControllerProvider(
    "navigationControllerProvider", [](Container&) { return plain(Destination::home); });
const Provider<StateHolder<int>> hubResetSignalProvider(
    "hubResetSignalProvider", [](Container&) { return plain(0); });

// ------------------------------------------------------------ preferences

namespace {

// The warning form joins prefix and error into one text, as in "Failed to load library view mode:
// " and then the error.
void logLoadFailure(const PreferenceFailureLog& how, const QString& error) {
    if (!how.text) return;
    if (how.warningPrefix) logWarn(QString::fromUtf8(how.text) + error);
    else logError(QString::fromUtf8(how.text), {{"error", error}});
}

// The preference's value as stored: row-level keys from the container's
// database (the process's when none is given), the others through the
// settings store. A failure gives the default, logged as the table says.
template <class T> T loadPreference(Container* c, const Preference<T>& p) {
    try {
        std::optional<QString> text;
        if (p.access == PreferenceAccess::row) {
            // Only row access uses c. The loads that pass null are all for preferences kept in the
            // settings store.
            text = readSettingRow(c ? c->read(appDatabaseProvider).database() : AppDatabase::instance(),
                                  p.storedName);
        } else {
            Settings::init();
            // A missing key leaves text unset, so the QString() fallback is never taken for a
            // stored value.
            if (Settings::containsKey(p.storedName)) text = Settings::readAsync<QString>(p.storedName, QString());
        }
        return p.valueOf(text);
    } catch (const std::exception& e) {
        logLoadFailure(p.loadFailure, errorText(e));
        return p.defaultValue;
    }
}

// Reloads on every announcement of the key, for as long as the holder lives.
template <class V, class Load> void follow(PreferenceHolder<V>& h, const QString& key, Load load) {
    auto watch = Settings::watch(key);
    // Uses set() and not setLoaded(), so an announced value also replaces one the user chose. The
    // watch is moved into the holder below; the watch object itself stays where it is, which keeps
    // this connection intact.
    QObject::connect(watch.get(), &SettingsWatch::changed, &h, [&h, load] {
        // No exception may leave a Qt slot. A std::exception during the read has already become
        // the default inside loadPreference(), so such a failed reload sets the default.
        try {
            h.set(load());
        } catch (...) {
        }
    });
    h.keepWatch(std::move(watch));
}

// The holder of a preference: first its initial value, then, in a queued
// step, the stored one (wrapped by wrap), following the key when the table
// says so.
template <class V, class T, class Wrap>
std::unique_ptr<PreferenceHolder<V>> preferenceHolder(Container& c, const Preference<T>& p, V initial, Wrap wrap) {
    auto holder = std::make_unique<PreferenceHolder<V>>(std::move(initial));
    // p is captured by reference and used long after this call, so it has to be one of the table's
    // constants and not a temporary.
    queueOn(holder.get(), [&c, &p, wrap](PreferenceHolder<V>& h) {
        h.setLoaded(wrap(loadPreference(&c, p)));
        // Watching begins in the same step as the first read, with no turn of the event loop
        // between them.
        if (p.followsStore) follow(h, p.storedName, [&c, &p, wrap] { return wrap(loadPreference(&c, p)); });
    });
    return holder;
}

template <class T> std::unique_ptr<PreferenceHolder<T>> plainPreference(Container& c, const Preference<T>& p) {
    return preferenceHolder(c, p, p.defaultValue, [](T v) { return v; });
}

// Loading until the stored value is read.
template <class T>
std::unique_ptr<PreferenceHolder<AsyncValue<T>>> asyncPreference(Container& c, const Preference<T>& p) {
    return preferenceHolder(c, p, AsyncValue<T>::loading(), [](T v) { return AsyncValue<T>::data(std::move(v)); });
}

} // namespace

// These loads need no container and touch no holder; they read the settings store directly.
ThemeMode loadThemeMode() { return loadPreference(nullptr, prefs::themeMode); }
double loadFontScale() { return loadPreference(nullptr, prefs::fontScale); }
BackupInterval loadBackupInterval() { return loadPreference(nullptr, prefs::backupInterval); }

const Provider<PreferenceHolder<AsyncValue<ThemeMode>>> themeModeProvider(
    "themeModeProvider", [](Container& c) { return asyncPreference(c, prefs::themeMode); });
const Provider<PreferenceHolder<double>> fontScaleProvider(
    "fontScaleProvider", [](Container& c) { return plainPreference(c, prefs::fontScale); });
// Read from the container's own database, so overrideDatabase() decides where this value comes
// from.
const Provider<PreferenceHolder<bool>> shortcutsBarVisibilityProvider(
    "shortcutsBarVisibilityProvider", [](Container& c) { return plainPreference(c, prefs::shortcutsBarVisible); });
const Provider<PreferenceHolder<LibraryViewMode>> libraryViewModeProvider(
    "libraryViewModeProvider", [](Container& c) { return plainPreference(c, prefs::libraryViewMode); });
// Not followed: after the first load, a write to the key elsewhere does not reach this holder.
const Provider<PreferenceHolder<double>> cardSizeProvider(
    "cardSizeProvider", [](Container& c) { return plainPreference(c, prefs::cardSize); });
const Provider<PreferenceHolder<double>> bookCardSizeProvider(
    "bookCardSizeProvider", [](Container& c) { return plainPreference(c, prefs::bookCardSize); });
const Provider<PreferenceHolder<bool>> hideEmptySectionsProvider(
    "hideEmptySectionsProvider", [](Container& c) { return plainPreference(c, prefs::hideEmptySections); });
const Provider<PreferenceHolder<bool>> showHoverPreviewProvider(
    "showHoverPreviewProvider", [](Container& c) { return plainPreference(c, prefs::showHoverPreview); });
const Provider<PreferenceHolder<bool>> showTooltipsProvider(
    "showTooltipsProvider", [](Container& c) { return plainPreference(c, prefs::showTooltips); });
const Provider<PreferenceHolder<bool>> hideExtensionsProvider(
    "hideExtensionsProvider", [](Container& c) { return plainPreference(c, prefs::hideExtensions); });
// Not followed either, so saveBackupInterval() has to update the holder itself.
const Provider<PreferenceHolder<AsyncValue<BackupInterval>>> backupIntervalProvider(
    "backupIntervalProvider", [](Container& c) { return asyncPreference(c, prefs::backupInterval); });

// ------------------------------------------------------------------ saves

namespace {

// Writes after the value is in effect; a failure is only logged, and the
// value stays, so the screen shows what the user chose.
template <class T> void store(Container& c, const Preference<T>& p, const T& value) {
    // A preference that names no event of its own is logged under the general one.
    const QString failureEvent =
        QString::fromUtf8(p.saveFailureEvent ? p.saveFailureEvent : "preference_save_failed");
    try {
        const QString text = p.encode(value);
        if (p.access == PreferenceAccess::row) {
            upsertSettingRow(c.read(appDatabaseProvider).database(), p.storedName, text);
            return;
        }
        Settings::init();
        // The store can fail in two ways, by returning false or by throwing, and both are logged
        // under the same event.
        if (!Settings::write(p.storedName, text))
            logError(failureEvent, {{"error", QStringLiteral("the value could not be stored")}});
    } catch (const std::exception& e) {
        logError(failureEvent, {{"error", errorText(e)}});
    }
}

} // namespace

void saveThemeMode(Container& c, ThemeMode mode) {
    // setByUser() marks the value as chosen, so a first load still in the queue cannot undo it.
    // Suppose dark is picked before that load and the write fails: the load finds the old light,
    // and the holder stays dark.
    c.read(themeModeProvider).setByUser(AsyncValue<ThemeMode>::data(mode));
    store(c, prefs::themeMode, mode);
}

void saveFontScale(Container& c, double scale) {
    // Neither this call nor the write limits the scale; the range is applied on reading. Passing
    // 2.0 would store "2", which loads as 1.3, so callers should stay between kMinFontScale and
    // kMaxFontScale.
    c.read(fontScaleProvider).setByUser(scale);
    store(c, prefs::fontScale, scale);
}

void saveBackupInterval(Container& c, BackupInterval interval) {
    c.read(backupIntervalProvider).setByUser(AsyncValue<BackupInterval>::data(interval));
    store(c, prefs::backupInterval, interval);
}

} // namespace penmark::state
