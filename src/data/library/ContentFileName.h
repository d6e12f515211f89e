#pragma once

#include <QString>

namespace penmark {

// The file name stem for a content id. Ids come from packages and databases
// the program did not necessarily write ("../x", "a/b", "", very long), so
// only an id shaped like a UUID (8-4-4-4-12 hex digits) or a hex digest
// (32 to 128 hex digits) is used as it is; any other id is replaced by the
// SHA-256 of its UTF-8 bytes, in lower-case hex. The result is always a
// plain, short name.
QString contentFileStem(const QString& contentId);

} // namespace penmark
