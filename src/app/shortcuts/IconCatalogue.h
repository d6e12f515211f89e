#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

// The icons a shortcut can be given: the glyphs of the Material Icons font the
// bar draws with, listed in the program's resources
// (assets/fonts/codepoints/MaterialIcons-Regular.codepoints, made from the
// font package's own list). A picked code point is stored as it is and drawn
// by the same font, so the icon stays the same after a restart.
namespace penmark::shortcuts {

struct IconEntry {
    QString name;          // words joined by "_", as the list writes them
    qint64 codePoint = 0;
    bool operator==(const IconEntry&) const = default;
};

inline const QString kIconCatalogueResource =
    QStringLiteral(":/penmark/assets/fonts/codepoints/MaterialIcons-Regular.codepoints");

// The entries of a code-points text: lines split at "\n", each split at " "
// into the name and the hexadecimal code point (further fields ignored); a
// line of fewer than two fields gives none. A code point that is not
// hexadecimal makes the whole list empty.
QList<IconEntry> parseIconCatalogue(const QByteArray& text);

// The catalogue without the code points the loaded font has no glyph for (the
// package's list names a few its font lacks) and those the icon map draws as
// another glyph (the map's keys are the screens' code points, and some are
// glyphs of the font too): a picked icon must draw as the glyph the picker
// showed.
QList<IconEntry> withoutRedrawnCodePoints(const QList<IconEntry>& entries);

// The catalogue, read from the resource once per run on a worker thread
// (call it first on the main thread, which registers the font);
// every later call answers the same list (an empty one too) at once.
// The future finishes on the worker; take it on the main thread with
// QFuture::then(context, ...).
QFuture<QList<IconEntry>> loadSymbolIcons();
// Forgets the list read (tests), so the next call reads the resource again.
void resetSymbolIconsForTest();
// How many times this run has read the resource.
int symbolIconReadsForTest();

// The picker's search: every entry for an empty text; else the entries whose
// lower-case name contains the lower-case text, or does so with every "_"
// read as a space ("arrow back" finds arrow_back). The order stays.
QList<IconEntry> filterIcons(const QList<IconEntry>& entries, const QString& searchText);
bool iconMatches(const IconEntry& entry, const QString& searchText);

// The picker's texts.
QString iconsFoundText(qsizetype shown); // "12 icons found", also for one
inline const QString kNoIconsFound = QStringLiteral("No icons found");
// A tile's tooltip: the name with every "_" as a space.
QString iconTooltip(const IconEntry& entry);

} // namespace penmark::shortcuts
