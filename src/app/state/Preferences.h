#pragma once

#include "app/state/Providers.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

// Every preference the program keeps, declared once: the name code and the
// settings page know it by, the key it is stored under, its default, the
// range a number is kept in, how its value becomes text and back, and how it
// is read. The preference holders read their keys and rules from here.
namespace penmark::state {

// How a preference reaches app_settings. Through the settings store, whose
// writes are announced to watchers; or row level, read and written as one
// row and never announced.
enum class PreferenceAccess { store, row };

// The closed range a number is kept in.
struct PreferenceRange {
    double min = 0;
    double max = 0;
    bool operator==(const PreferenceRange&) const = default;
};

// What a failed read logs: an error event with the error, or a warning
// whose text is the prefix followed by the error. None logs nothing.
struct PreferenceFailureLog {
    const char* text = nullptr;
    bool warningPrefix = false;
};

template <class T> struct Preference {
    QString key;          // the name in code and on the settings page
    QString storedName;   // the key of the app_settings row
    T defaultValue;       // the value before the load, for a missing row and an unfit text
    std::optional<PreferenceRange> range;
    // The stored text as a value: nothing for a text that does not fit.
    std::optional<T> (*decode)(const QString& text);
    QString (*encode)(const T& value);
    PreferenceAccess access = PreferenceAccess::store;
    bool followsStore = false; // reloaded on every announcement of its key
    PreferenceFailureLog loadFailure;
    const char* saveFailureEvent = nullptr;

    // The value of a stored text (none: no row): the default when there is
    // none or it does not fit, a number kept within the range.
    T valueOf(const std::optional<QString>& text) const {
        if (!text) return defaultValue;
        const std::optional<T> v = decode(*text);
        if (!v) return defaultValue;
        if constexpr (std::is_floating_point_v<T>)
            if (range) return std::clamp(*v, T(range->min), T(range->max));
        return *v;
    }
};

namespace prefs {
extern const Preference<ThemeMode> themeMode;
extern const Preference<double> fontScale;
extern const Preference<bool> shortcutsBarVisible;
extern const Preference<LibraryViewMode> libraryViewMode;
extern const Preference<double> cardSize;
extern const Preference<double> bookCardSize;
extern const Preference<bool> hideEmptySections;
extern const Preference<bool> showHoverPreview;
extern const Preference<bool> showTooltips;
extern const Preference<bool> hideExtensions;
extern const Preference<BackupInterval> backupInterval;
} // namespace prefs

// A preference without its type, for lists of them (the settings page).
struct PreferenceInfo {
    QString key;
    QString storedName;
    QString defaultText; // the default as it is stored
    std::optional<PreferenceRange> range;
    PreferenceAccess access;
};
// Every preference of the table, in the table's order.
const QList<PreferenceInfo>& allPreferences();

} // namespace penmark::state
