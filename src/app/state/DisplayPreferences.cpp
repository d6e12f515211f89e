/*
 * Reads and changes the display choices of the library views. Each choice has a holder in the
 * container, which the views follow, and a preference that gives its stored name. A change goes to
 * the holder first and to storage second, so a failed write costs only the memory of the choice,
 * not its effect. Flags go to a database row, while card sizes and the view mode go through
 * Settings.
 */
#include "app/state/DisplayPreferences.h"

#include "app/state/Preferences.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"

#include <algorithm>
#include <cmath>

namespace penmark::state {

namespace {

// Must pair each flag with the same preference as displayFlagHolder() does, or a toggle would flip
// one flag and store another. The last flag breaks out to the final return, so every path returns
// a reference.
const Preference<bool>& flagPreference(DisplayFlag flag) {
    switch (flag) {
    case DisplayFlag::hideEmptySections: return prefs::hideEmptySections;
    case DisplayFlag::showHoverPreview: return prefs::showHoverPreview;
    case DisplayFlag::showTooltips: return prefs::showTooltips;
    case DisplayFlag::hideExtensions: break;
    }
    return prefs::hideExtensions;
}

const Preference<double>& sizePreference(CardKind kind) {
    return kind == CardKind::book ? prefs::bookCardSize : prefs::cardSize;
}

} // namespace

PreferenceHolder<bool>& displayFlagHolder(Container& c, DisplayFlag flag) {
    switch (flag) {
    case DisplayFlag::hideEmptySections: return c.read(hideEmptySectionsProvider);
    case DisplayFlag::showHoverPreview: return c.read(showHoverPreviewProvider);
    case DisplayFlag::showTooltips: return c.read(showTooltipsProvider);
    case DisplayFlag::hideExtensions: break;
    }
    return c.read(hideExtensionsProvider);
}

QString displayFlagKey(DisplayFlag flag) { return flagPreference(flag).storedName; }

void toggleDisplayFlag(Container& c, DisplayFlag flag) {
    auto& holder = displayFlagHolder(c, flag);
    // Taken once before the holder changes, so the holder and the stored row get the same value.
    const bool next = !holder.value();
    holder.setByUser(next);
    try {
        upsertSettingRow(c.read(appDatabaseProvider).require(), displayFlagKey(flag),
                         next ? QStringLiteral("true") : QStringLiteral("false"));
    } catch (...) {
        // The choice stays in effect for the run; the next start shows the
        // stored one.
    }
}

QString displayFlagRowText(DisplayFlag flag, bool value) {
    switch (flag) {
    case DisplayFlag::hideEmptySections:
        return value ? QStringLiteral("Show Empty Sections") : QStringLiteral("Hide Empty Sections");
    case DisplayFlag::showHoverPreview:
        return value ? QStringLiteral("Hide Hover Preview") : QStringLiteral("Show Hover Preview");
    case DisplayFlag::showTooltips: return value ? QStringLiteral("Hide Tooltips") : QStringLiteral("Show Tooltips");
    case DisplayFlag::hideExtensions: break;
    }
    return value ? QStringLiteral("Show Extensions") : QStringLiteral("Hide Extensions");
}

const QList<double>& allowedCardSizes(CardKind kind) {
    // Both lists must stay in ascending order: the slider uses their indices as positions, and
    // snapToAllowedSize() relies on it for ties.
    static const QList<double> book = {200, 220, 240, 260, 280, 300, 320, 350, 380,
                                       400, 430, 460, 490, 520, 550, 580, 600};
    static const QList<double> section = {260, 290, 320, 350, 380, 400, 430, 460, 490, 520, 550, 580, 600};
    return kind == CardKind::book ? book : section;
}

double defaultCardSize(CardKind kind) { return sizePreference(kind).defaultValue; }

PreferenceHolder<double>& cardSizeHolder(Container& c, CardKind kind) {
    return kind == CardKind::book ? c.read(bookCardSizeProvider) : c.read(cardSizeProvider);
}

double snapToAllowedSize(double value, const QList<double>& allowed) {
    // first() needs at least one element, so with an empty list the value comes back unchanged.
    if (allowed.isEmpty()) return value;
    double best = allowed.first();
    double bestDistance = std::abs(value - best);
    // Strictly less keeps the earlier entry on a tie. For 335, both 320 and 350 are 15 away, and
    // 320 stays because it comes first.
    for (double size : allowed)
        if (const double d = std::abs(value - size); d < bestDistance) {
            best = size;
            bestDistance = d;
        }
    return best;
}

int cardSizeSliderIndex(CardKind kind, double size) {
    const QList<double>& sizes = allowedCardSizes(kind);
    // indexOf() compares doubles exactly, which works because the snapped size is itself an entry
    // of the list. A book size of 270 snaps to 260 and gives index 3.
    return int(sizes.indexOf(snapToAllowedSize(size, sizes)));
}

// Rounds, so 259.6 reads "260px" and not "259px".
QString cardSizeLabel(double size) { return QString::number(qRound64(size)) + QStringLiteral("px"); }

void setCardSize(Container& c, CardKind kind, double size) {
    const Preference<double>& p = sizePreference(kind);
    // Limited to the range but not snapped to the list: a book size of 255 stays 255. The
    // preference must have a range, as it is dereferenced without a check.
    const double v = std::clamp(size, p.range->min, p.range->max);
    cardSizeHolder(c, kind).setByUser(v);
    const QString failure = kind == CardKind::book ? QStringLiteral("book_card_size_save_failed")
                                                   : QStringLiteral("card_size_save_failed");
    try {
        Settings::init();
        // A write can fail by returning false or by throwing; both end in the same log event, so a
        // search for its name finds either.
        if (!Settings::write(p.storedName, v))
            logError(failure, {{"error", QStringLiteral("the value could not be stored")}, {"stackTrace", QString()}});
    } catch (const std::exception& e) {
        logError(failure, {{"error", errorText(e)}, {"stackTrace", QString()}});
    }
}

void setBookCardSize(Container& c, double size) { setCardSize(c, CardKind::book, size); }
void setSectionCardSize(Container& c, double size) { setCardSize(c, CardKind::section, size); }

void setCardSizeFromSlider(Container& c, CardKind kind, int index) {
    const QList<double>& sizes = allowedCardSizes(kind);
    // An index past the ends is pulled in: for sections, 20 becomes 12, which is 600, and -1
    // becomes 0, which is 260.
    const double size = sizes.value(std::clamp<qsizetype>(index, 0, sizes.size() - 1));
    // An exact comparison is enough, since sizes set from the slider are list entries. A size off
    // the list, such as 255, equals none of them, so the first move always sets and writes.
    if (cardSizeHolder(c, kind).value() == size) return;
    setCardSize(c, kind, size);
}

QString cardSizeTitle(CardKind kind) {
    return kind == CardKind::book ? QStringLiteral("Book Card Size") : QStringLiteral("Section Card Size");
}

void toggleLibraryViewMode(Container& c) {
    auto& mode = c.read(libraryViewModeProvider);
    const LibraryViewMode next =
        mode.value() == LibraryViewMode::sections ? LibraryViewMode::flatBooks : LibraryViewMode::sections;
    mode.setByUser(next);
    // The name is stored, not the number, so reordering the enumerators does not change what a
    // stored value means.
    const QString name = enumName(next);
    try {
        Settings::init();
        if (!Settings::write(prefs::libraryViewMode.storedName, name)) {
            logWarn(QStringLiteral("Failed to save library view mode: the value could not be stored"));
            // Leaves before the debug event, which therefore appears only after a successful
            // write.
            return;
        }
        logDebugEvent(QStringLiteral("library_view_mode_changed"), {{"mode", name}});
    } catch (const std::exception& e) {
        logWarn(QStringLiteral("Failed to save library view mode: ") + errorText(e));
    }
}

// Describes the mode a click leads to, so the argument is the mode now in effect.
QString viewSwitchTooltip(LibraryViewMode mode) {
    return mode == LibraryViewMode::sections ? QStringLiteral("Show all books") : QStringLiteral("Show sections");
}

} // namespace penmark::state
