#pragma once

#include <QString>

// Finding a book's document again after its file moved: the writer picks
// the file and the new path is stored.
namespace penmark {

class ContentHubNotifier;
class FilePicker;

inline constexpr int kRelinkedNoticeMs = 2000;

// Asks for the document file of a loaded item ("Select document file for
// "<title>"") and stores the chosen path: written first, then published,
// the item no longer missing. True only when the item was relinked: an id
// that is not loaded ("Content not found."), a cancelled picker or a failed
// write ("Failed to update file location: " and the error) leave it as it
// was. The writer hears of each outcome in a short message.
bool relinkItem(ContentHubNotifier& hub, FilePicker& picker, const QString& id);

} // namespace penmark
