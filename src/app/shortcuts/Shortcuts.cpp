/*
 * Loads, checks, changes, stores and opens the entries of the shortcuts bar. The whole list lives
 * as one JSON text in a single settings row: loading decodes it and falls back to the built-in
 * entries, while saving encodes it and lets a failure through. ShortcutsManager wraps both and
 * holds the state that is shown, signalling only when that state differs. The functions for the
 * form, the reordering and the slots are free of stored state, so their results depend on their
 * arguments alone.
 */
#include "app/shortcuts/Shortcuts.h"

#include "BuildInfo.h"
#include "app/state/Providers.h"
#include "data/db/Errors.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"
#include "platform/Desktop.h"
#include "ui/Icons.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace penmark::shortcuts {

namespace {

const LogSource kLoadSource{QStringLiteral("UI"), QStringLiteral("ShortcutsManager"), QStringLiteral("loadShortcuts")};
const LogSource kSaveSource{QStringLiteral("UI"), QStringLiteral("ShortcutsManager"), QStringLiteral("saveShortcuts")};

// The initialisers follow the field order of ShortcutItem: id, icon, label, address. The address
// is decoded as UTF-8, the id and label as Latin-1, which is enough for the plain literals passed
// below.
ShortcutItem builtIn(const char* id, char32_t icon, const char* label, const char* url) {
    return ShortcutItem{QString::fromLatin1(id), IconGlyph{qint64(icon), QStringLiteral("Material Icons")},
                        QString::fromLatin1(label), QString::fromUtf8(url)};
}

} // namespace

QList<ShortcutItem> defaultShortcuts() {
    namespace i = ui::icons::shortcuts;
    return {builtIn("1", i::webSearch, "Google", build::kShortcutWebSearchUrl),
            builtIn("2", i::documentation, "Documentation", build::kShortcutDocumentationUrl),
            builtIn("3", i::codeHosting, "GitHub", build::kShortcutCodeHostingUrl),
            builtIn("4", i::notes, "Notes", build::kShortcutNotesUrl),
            builtIn("5", i::email, "Email", build::kShortcutEmailUrl)};
}

QByteArray encodeShortcuts(const QList<ShortcutItem>& items) {
    // Written by hand: QJsonObject would sort the keys, and the stored
    // objects keep "id", "icon", "label", "url" in this order.
    QByteArray out("[");
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The comma goes before each entry but the first, so an empty list becomes "[]", which
        // decodeShortcuts reads back as an empty list.
        if (i) out += ',';
        out += items[i].toJson();
    }
    out += ']';
    return out;
}

QList<ShortcutItem> decodeShortcuts(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) throw RowReadError("shortcuts are no JSON: " + error.errorString());
    if (!doc.isArray()) throw RowReadError(QStringLiteral("shortcuts are no JSON array"));
    QList<ShortcutItem> items;
    const QJsonArray array = doc.array();
    items.reserve(array.size());
    for (const QJsonValue& v : array) {
        if (!v.isObject()) throw RowReadError(QStringLiteral("a shortcut is no JSON object"));
        // An exception from fromJson is not caught here; together with the RowReadErrors above it
        // ends in the catch of loadShortcuts, which then gives the built-in entries instead of a
        // partial list.
        items.append(ShortcutItem::fromJson(v.toObject()));
    }
    return items;
}

QList<ShortcutItem> loadShortcuts(AppDatabase& db) {
    logDebugEvent(QStringLiteral("ShortcutsManager.loadShortcuts: starting"), {{"op", "load_start"}}, kLoadSource);
    try {
        const std::optional<QString> text = readSettingRow(db, kShortcutsSettingKey);
        // Only a missing row means "never saved". A row holding "[]" goes on to the decoder, so a
        // user who removed every entry does not get the defaults back.
        if (!text) {
            logDebugEvent(QStringLiteral("ShortcutsManager.loadShortcuts: no saved shortcuts, using defaults"),
                          {{"op", "load_defaults"}}, kLoadSource);
            return defaultShortcuts();
        }
        QList<ShortcutItem> items = decodeShortcuts(text->toUtf8());
        logDebugEvent(QStringLiteral("ShortcutsManager.loadShortcuts: loaded from database"),
                      {{"op", "load_success"}, {"count", items.size()}}, kLoadSource);
        return items;
    } catch (const std::exception& e) {
        logError(QStringLiteral("ShortcutsManager.loadShortcuts: failed"), {{"error", errorText(e)}}, kLoadSource);
        return defaultShortcuts();
    }
}

void saveShortcuts(AppDatabase& db, const QList<ShortcutItem>& items) {
    logDebugEvent(QStringLiteral("ShortcutsManager.saveShortcuts: starting"),
                  {{"op", "save_start"}, {"count", items.size()}}, kSaveSource);
    try {
        const QByteArray json = encodeShortcuts(items);
        logDebugEvent(QStringLiteral("ShortcutsManager.saveShortcuts: JSON size"),
                      {{"op", "json_encoded"}, {"size_bytes", json.size()}}, kSaveSource);
        upsertSettingRow(db, kShortcutsSettingKey, QString::fromUtf8(json));
        logDebugEvent(QStringLiteral("ShortcutsManager.saveShortcuts: complete"), {{"op", "save_success"}},
                      kSaveSource);
    } catch (const std::exception& e) {
        logError(QStringLiteral("ShortcutsManager.saveShortcuts: failed"), {{"error", errorText(e)}}, kSaveSource);
        // A bare throw passes on the same exception with its own type, so the caller can still
        // tell failures apart. ShortcutsManager::save relies on it to skip publishing.
        throw;
    }
}

// ------------------------------------------------------------------ rules

std::optional<QString> addressRefusal(const QString& url) {
    QString reason;
    // The result is inverted: a usable address gives nullopt, so a caller reads a set value as
    // "refused".
    if (platform::openableLink(url, &reason)) return std::nullopt;
    return reason;
}

ShortcutFormResult saveShortcutForm(const std::optional<ShortcutItem>& edited, const QString& label,
                                    const QString& url, qint64 iconCodePoint, qint64 nowMs,
                                    const QStringList& takenIds) {
    const QString l = label.trimmed();
    const QString u = url.trimmed();
    // Tested after trimming, so a label of spaces counts as empty. This comes before the address
    // check, so an empty address gets the "fill all fields" text and not the one about its form.
    if (l.isEmpty() || u.isEmpty()) return {std::nullopt, kFillAllFields};
    if (addressRefusal(u)) return {std::nullopt, kAddressRefused};
    // An edited entry keeps its id even though that id may be in takenIds; the list is consulted
    // only for new entries. With nowMs 1000 and "1000" and "1001" taken, a new entry gets "1002".
    const QString id = edited ? edited->id : newShortcutId(nowMs, takenIds);
    return {ShortcutItem{id, IconGlyph{iconCodePoint, QStringLiteral("Material Icons")}, l, u}, {}};
}

QString newShortcutId(qint64 nowMs, const QStringList& takenIds) {
    // Rows of the editor are keyed by id; two entries added within one
    // millisecond must still differ.
    qint64 id = nowMs;
    while (takenIds.contains(QString::number(id))) ++id;
    return QString::number(id);
}

QList<ShortcutItem> reorderShortcuts(QList<ShortcutItem> items, int from, int to) {
    // to may equal the size, meaning a drop after the last row, while from must name an existing
    // row.
    if (from < 0 || from >= items.size() || to < 0 || to > items.size()) return items;
    // Taking the entry out shifts the later ones up by one. For A B C D with from 0 and to 3, to
    // becomes 2, the rest is B C D, and the result is B C A D. With to equal to from or from + 1
    // the order stays as it was.
    if (from < to) --to;
    const ShortcutItem moved = items.takeAt(from);
    items.insert(to, moved);
    return items;
}

int shortcutSlotCount(int heightBelowEditButton) {
    const int usable = heightBelowEditButton - 2 * kSlotsPadding;
    // A height of 400 leaves 384, and 384 / 56 gives 6 whole slots; 72 is the least height that
    // gives one. The comparison also catches negative heights: a count of -1 would make the mid
    // call in visibleShortcuts return the entire list.
    return usable < kSlotHeight ? 0 : usable / kSlotHeight;
}

QList<ShortcutItem> visibleShortcuts(const QList<ShortcutItem>& items, int heightBelowEditButton) {
    return items.mid(0, shortcutSlotCount(heightBelowEditButton));
}

// ------------------------------------------------------------ opening

OpenLinkResult openShortcutLink(const QString& url) {
    const std::optional<QUrl> address = platform::openableLink(url);
    if (!address) {
        // The check runs a second time inside addressRefusal, only to get the reason for the log;
        // the user's message does not carry it.
        logWarn(QStringLiteral("shortcut_link_refused"), {{"url", url}, {"reason", addressRefusal(url).value_or(QString())}},
                LogSource{QStringLiteral("UI"), QStringLiteral("ShortcutsBar"), QStringLiteral("openShortcutLink")});
        return {false, "Could not launch " + url};
    }
    try {
        if (platform::desktopOpener().openUrl(*address)) return {true, {}};
        // The opener answered false without throwing: the user is told, but nothing is logged
        // here, unlike the exception below.
        return {false, "Could not launch " + url};
    } catch (const std::exception& e) {
        logError(QStringLiteral("shortcut_launch_failed"), {{"url", url}, {"error", errorText(e)}},
                 LogSource{QStringLiteral("UI"), QStringLiteral("ShortcutsBar"), QStringLiteral("openShortcutLink")});
        return {false, "Error launching " + url};
    }
}

// ------------------------------------------------------------ the holder

void ShortcutsManager::load() {
    // The state is published with loading false even when the list is empty, so the first load
    // always differs from the initial state and signals. If the database cannot be had, the
    // exception leaves before publish and the old state stays.
    publish({loadShortcuts(m_container.read(state::appDatabaseProvider).require()), false});
}

void ShortcutsManager::save(const QList<ShortcutItem>& items) {
    // The write must come first: if it throws, the next line is not reached and the state shown
    // still matches the last list published.
    saveShortcuts(m_container.read(state::appDatabaseProvider).require(), items);
    publish({items, false});
}

void ShortcutsManager::publish(ShortcutsBarState next) {
    // Saving an unchanged list still writes the row but emits nothing. The state is assigned
    // before the signal, so a slot that calls value() sees the new list.
    if (next == m_state) return;
    m_state = std::move(next);
    emit changed();
}

// The holder keeps a reference to the container that creates it, so it must not be used after that
// container is gone.
const state::Provider<ShortcutsManager> shortcutsManagerProvider(
    "shortcutsManagerProvider", [](state::Container& c) { return std::make_unique<ShortcutsManager>(c); });

} // namespace penmark::shortcuts
