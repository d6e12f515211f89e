#pragma once

#include "app/state/Container.h"
#include "platform/ThemeMode.h"

#include <QString>

// What the settings page shows for its state, without widgets.
namespace penmark::editing {

// Section titles are shown in capitals ("PERSONALIZATION").
QString settingsSectionTitle(const QString& title);

// The mode the selector shows: system until the stored mode has loaded, and
// when it failed to load.
ThemeMode shownThemeMode(const state::AsyncValue<ThemeMode>& mode);
// The segment of a mode: 0 "System", 1 "Light", 2 "Dark".
int themeSegment(ThemeMode mode);
ThemeMode themeForSegment(int segment);

// The support card lays its two halves side by side from a width of 700
// (and when its width is not bounded yet); narrower it is one column without
// the web site button.
bool supportCardHasTwoColumns(int width);

// The export notice.
QString exportNoticeText();
QString exportNoticeSubtitle(bool includeDatabase);

// The interval row of the backup card: a progress mark while loading, the
// failure line, or the drop-down.
enum class IntervalRow { loading, failed, choices };
template <class T> IntervalRow intervalRowFor(const state::AsyncValue<T>& v) {
    if (v.hasData()) return IntervalRow::choices;
    return v.hasError() ? IntervalRow::failed : IntervalRow::loading;
}

} // namespace penmark::editing
