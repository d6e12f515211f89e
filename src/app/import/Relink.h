#pragma once

#include <QString>
#include <functional>

// Finding a book's document again after its file moved: the writer picks
// the file and the new path is stored.
namespace penmark {

class ContentHubNotifier;
class FilePicker;

// How the relink tells the writer: an error notice, or a short message
// shown for the given time.
struct RelinkNotices {
    std::function<void(const QString& text)> error;
    std::function<void(const QString& text, int durationMs)> message;
};

inline constexpr int kRelinkedNoticeMs = 2000;

// Asks for the document file of a loaded item ("Select document file for
// "<title>"") and stores the chosen path: written first, then published,
// the item no longer missing. True only when the item was relinked: an id
// that is not loaded ("Content not found."), a cancelled picker or a failed
// write ("Failed to update file location: " and the error) leave it as it
// was.
bool relinkItem(ContentHubNotifier& hub, FilePicker& picker, const QString& id, const RelinkNotices& notices);

} // namespace penmark
