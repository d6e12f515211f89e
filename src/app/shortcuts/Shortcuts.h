#pragma once

#include "app/state/Container.h"
#include "data/records/ResultRecords.h"
#include "data/settings/Settings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The shortcuts bar's entries: their stored form under "shortcuts_bar_items",
// the rules of the bar and its editor, and opening an entry's address. No
// widgets; the bar, the editor and the form draw what these give.
namespace penmark {
class AppDatabase;
}

namespace penmark::shortcuts {

inline const QString kShortcutsSettingKey = QString::fromLatin1(kShortcutsBarItemsKey);

// The five built-in entries ("1" to "5": "Google", "Documentation", "GitHub",
// "Notes", "Email"); their addresses are build settings.
QList<ShortcutItem> defaultShortcuts();

// The stored list as JSON text: an array of ShortcutItem::toJson objects in
// bar order.
QByteArray encodeShortcuts(const QList<ShortcutItem>& items);
// The list the text holds; fails with RowReadError when it is no JSON array
// or any element is no valid shortcut (one bad element fails the whole list).
QList<ShortcutItem> decodeShortcuts(const QByteArray& json);

// The stored list; the built-in entries when there is no row or it cannot be
// read (logged; the row stays as it is until the next save). A stored empty
// list stays empty. Never fails.
QList<ShortcutItem> loadShortcuts(AppDatabase& db);
// Writes the list under "shortcuts_bar_items"; a failure is logged and
// reaches the caller.
void saveShortcuts(AppDatabase& db, const QList<ShortcutItem>& items);

// ------------------------------------------------------------------ rules

// The address a shortcut may hold: http or https with a host, or mailto with
// an address (checked with QUrl); nullopt, with the reason, for anything else.
// The same check is made again when an entry is opened, so a file: or other
// address stored by hand never starts a program.
std::optional<QString> addressRefusal(const QString& url);

inline const QString kFillAllFields = QStringLiteral("Please fill all fields");
inline const QString kAddressRefused =
    QStringLiteral("Please enter a web or mail address starting with http://, https:// or mailto:");

// The add-or-edit form's "Save": the label and address trimmed; the edited
// entry keeps its id, a new one gets newShortcutId(nowMs, takenIds).
struct ShortcutFormResult {
    std::optional<ShortcutItem> item; // set when the form may close with it
    QString error;                    // else the text of the "Error" message
};
ShortcutFormResult saveShortcutForm(const std::optional<ShortcutItem>& edited, const QString& label,
                                    const QString& url, qint64 iconCodePoint, qint64 nowMs,
                                    const QStringList& takenIds = {});
// The id of a new entry: the epoch milliseconds as decimal text, moved on by
// one while an entry of the list already has it.
QString newShortcutId(qint64 nowMs, const QStringList& takenIds = {});
// The icon of a new entry until one is picked: a link.
inline constexpr qint64 kNewShortcutIcon = 0xE380;

// The editor's drag from position from to position to, as a reorderable list
// reports it (to counts the dragged row, so a move down lands one earlier).
// Positions outside the list change nothing.
QList<ShortcutItem> reorderShortcuts(QList<ShortcutItem> items, int from, int to);

// The bar: a strip 56 px wide, the edit button 56 px high at its top, then
// slots of 56 px with 8 px of space above and below them.
inline constexpr int kBarWidth = 56;
inline constexpr int kEditButtonHeight = 56;
inline constexpr int kSlotHeight = 56;
inline constexpr int kSlotsPadding = 8;
// How many slots the height left below the edit button holds (400 -> 6);
// never negative.
int shortcutSlotCount(int heightBelowEditButton);
// The entries the bar shows in that height: the first shortcutSlotCount.
QList<ShortcutItem> visibleShortcuts(const QList<ShortcutItem>& items, int heightBelowEditButton);

// ------------------------------------------------------------ opening

// Opens the address through the platform's opener, only when addressRefusal
// lets it. The message is empty when it opened, else the text of the "Error"
// message: "Could not launch " + address when it was refused or the desktop
// did not open it, "Error launching " + address when opening failed.
struct OpenLinkResult {
    bool opened = false;
    QString message;
};
OpenLinkResult openShortcutLink(const QString& url);

// ------------------------------------------------------------ the holder

struct ShortcutsBarState {
    QList<ShortcutItem> shortcuts;
    bool loading = true;
    bool operator==(const ShortcutsBarState&) const = default;
};

// The bar's entries for the whole run: loading until load() has read them,
// then the list. The editor's result is written first and published only
// after the write succeeded.
class ShortcutsManager : public state::HolderBase {
public:
    explicit ShortcutsManager(state::Container& c) : m_container(c) {}
    const ShortcutsBarState& value() const { return m_state; }
    const QList<ShortcutItem>& shortcuts() const { return m_state.shortcuts; }
    bool isLoading() const { return m_state.loading; }

    // Reads the stored list (the bar calls it after its first frame); a
    // second call reads it again.
    void load();
    // Stores the list, then shows it. On failure nothing changes here and the
    // failure reaches the caller (the editor says so and stays open).
    void save(const QList<ShortcutItem>& items);

private:
    void publish(ShortcutsBarState next);
    state::Container& m_container;
    ShortcutsBarState m_state;
};

extern const state::Provider<ShortcutsManager> shortcutsManagerProvider;

} // namespace penmark::shortcuts
