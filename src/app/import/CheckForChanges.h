#pragma once

#include "app/import/ImportUi.h"

#include <QFuture>
#include <QStringList>

// "Check for changes": every folder the writer imported from is scanned again
// and only the documents the library does not hold are offered.
namespace penmark {

// Returns at once; the future ends with true when every session was
// processed, false when there was none, a long job runs (the screen is told)
// or the screen went away.
QFuture<bool> checkForChanges(ImportContext& ctx);

// The found paths, in order, whose documents the library does not hold and
// that the session does not exclude.
QStringList newFilesOfSession(ImportContext& ctx, const ImportSession& session, const QStringList& found);

} // namespace penmark
