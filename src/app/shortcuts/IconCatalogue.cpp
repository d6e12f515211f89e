/*
 * Turns the code-points text in the resources into the list of icons that can be picked and
 * searched. loadSymbolIcons starts a worker that reads, parses and filters the text, and keeps its
 * future in a process-wide cache guarded by a mutex; callers get copies of that future, which
 * share one result. The search and text functions hold no state and work on the entries handed to
 * them.
 */
#include "app/shortcuts/IconCatalogue.h"

#include "data/log/Log.h"
#include "ui/Icons.h"

#include <QFile>
#include <QMutex>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <optional>

namespace penmark::shortcuts {

namespace {

struct Cache {
    QMutex mutex;
    std::optional<QFuture<QList<IconEntry>>> future;
    std::atomic<int> reads = 0;
};

Cache& cache() {
    static Cache c;
    return c;
}

QList<IconEntry> readCatalogue() {
    // Counted before the open, so a failed read counts too. The counter is atomic because the
    // worker raises it while another thread may read it.
    ++cache().reads;
    QFile file(kIconCatalogueResource);
    if (!file.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("icon_catalogue_unreadable"), {{"error", file.errorString()}});
        return {};
    }
    const QList<IconEntry> entries = parseIconCatalogue(file.readAll());
    if (entries.isEmpty()) logError(QStringLiteral("icon_catalogue_empty"), {{"path", kIconCatalogueResource}});
    return entries;
}

} // namespace

QList<IconEntry> parseIconCatalogue(const QByteArray& text) {
    QList<IconEntry> entries;
    const QString all = QString::fromUtf8(text);
    for (QStringView line : QStringView(all).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        // A line "home e88a" gives "home" and 0xE88A (59530). Two spaces in a row leave an empty
        // second field, which is no number and so empties the whole list.
        const QList<QStringView> fields = line.split(u' ');
        if (fields.size() < 2) continue;
        bool ok = false;
        const qint64 codePoint = fields[1].toLongLong(&ok, 16);
        if (!ok || codePoint < 0 || codePoint > 0x10FFFF) return {};
        entries.append({fields[0].toString(), codePoint});
    }
    return entries;
}

QList<IconEntry> withoutRedrawnCodePoints(const QList<IconEntry>& entries) {
    QList<IconEntry> kept;
    kept.reserve(entries.size());
    for (const IconEntry& e : entries) {
        const auto cp = char32_t(e.codePoint);
        if (ui::icons::installedCodePoint(cp) == cp && ui::icons::hasGlyph(cp)) kept.append(e);
    }
    return kept;
}

QFuture<QList<IconEntry>> loadSymbolIcons() {
    Cache& c = cache();
    QMutexLocker lock(&c.mutex);
    // Tested under the lock, so two first callers cannot start two reads.
    if (!c.future) {
        // The font is registered on the calling (main) thread; the worker
        // only asks it which glyphs it has.
        (void)ui::icons::fontFamily();
        c.future = QtConcurrent::run([] { return withoutRedrawnCodePoints(readCatalogue()); });
    }
    return *c.future;
}

void resetSymbolIconsForTest() {
    Cache& c = cache();
    QMutexLocker lock(&c.mutex);
    // Waiting with the mutex held cannot deadlock, since the worker never takes it. Without the
    // wait, a worker still running could raise the read count after the reset.
    if (c.future) c.future->waitForFinished();
    c.future.reset();
}

int symbolIconReadsForTest() { return cache().reads; }

bool iconMatches(const IconEntry& entry, const QString& searchText) {
    if (searchText.isEmpty()) return true;
    const QString needle = searchText.toLower();
    const QString name = entry.name.toLower();
    if (name.contains(needle)) return true;
    // replace changes a string in place, so it works on a copy of the name.
    return QString(name).replace(u'_', u' ').contains(needle);
}

QList<IconEntry> filterIcons(const QList<IconEntry>& entries, const QString& searchText) {
    if (searchText.isEmpty()) return entries;
    QList<IconEntry> shown;
    for (const IconEntry& e : entries)
        if (iconMatches(e, searchText)) shown.append(e);
    return shown;
}

QString iconsFoundText(qsizetype shown) { return QString::number(shown) + QStringLiteral(" icons found"); }

QString iconTooltip(const IconEntry& entry) { return QString(entry.name).replace(u'_', u' '); }

} // namespace penmark::shortcuts
