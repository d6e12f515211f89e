#pragma once

#include "app/covers/CoverImageService.h"
#include "data/records/LibraryRecords.h"

#include <optional>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the writer does to a book's cover: give it one from its card or in
// the lightbox, drop a picture on the lightbox's cover, take it away. Every
// outcome is told in a short message; the book's row is written before
// anything is shown as changed.
namespace penmark {

class ContentHubNotifier;
class FilePicker;

inline constexpr int kCoverUpdatedMs = 4000;
inline constexpr int kCoverRemovedMs = 4000;
inline constexpr int kCoverDroppedMs = 2000;
inline constexpr int kCoverFailureMs = 3000;

inline const QString kCoverUpdated = QStringLiteral("Cover updated");
inline const QString kCoverRemoved = QStringLiteral("Cover removed");
inline const QString kCoverImageUpdated = QStringLiteral("Cover image updated");
inline const QString kDropImageFile =
    QStringLiteral("Please drop an image file (JPG, PNG, WebP, AVIF, or HEIF)");
inline const QString kAddCoverFailed = QStringLiteral("Failed to add cover: ");
inline const QString kUpdateCoverFailed = QStringLiteral("Failed to update cover: ");
inline const QString kSaveCoverFailed = QStringLiteral("Failed to save cover: ");
inline const QString kRemoveCoverFailed = QStringLiteral("Failed to remove cover: ");

// Told whenever an item's cover file changed under the same or a new name,
// so whatever holds its decoded picture lets it go and draws it anew.
class CoverChanges : public QObject {
    Q_OBJECT
public:
    static CoverChanges& instance();
signals:
    void coverChanged(const QString& contentId);
};

// The card's "Add Cover": asks for a picture ("Select Cover Image"), stores
// it and writes the book's row with it; "Cover updated", or "Failed to add
// cover: " and the reason. A book that is not loaded gets nothing stored
// ("Content not found."). True when the cover was stored.
bool pickCoverImage(ContentHubNotifier& hub, FilePicker& picker, const QString& contentId);
// The same with the picture already chosen.
bool addCoverFromFile(ContentHubNotifier& hub, const QString& contentId, const QString& picture);

// "Remove Cover": the book is saved without a cover first; only then are
// its stored covers ("<id>.*" in the covers folder) deleted. "Cover
// removed"; a failed save keeps the row and the files and tells "Failed to
// remove cover: " and the reason. True when removed.
bool removeBookCover(ContentHubNotifier& hub, const QString& contentId);

// The local files among dropped addresses, in their order.
QStringList droppedFilePaths(const QList<QUrl>& urls);
// The first dropped path whose extension is a picture's, or none.
std::optional<QString> firstDroppedCover(const QStringList& paths);

// The cover of a book being edited in the lightbox. A picked or dropped
// picture is stored at once under a staging name and shown; the book's
// cover changes only when the edits are saved (commit), and a discard, or
// the end of the edit, deletes the staged file and leaves the stored cover
// and row as they were.
class LightboxCoverEdit {
public:
    explicit LightboxCoverEdit(ContentItem item);
    ~LightboxCoverEdit();
    LightboxCoverEdit(const LightboxCoverEdit&) = delete;
    LightboxCoverEdit& operator=(const LightboxCoverEdit&) = delete;

    const ContentItem& item() const { return m_item; }
    // The file to show: the staged picture, else the book's cover.
    std::optional<QString> shownCover() const;
    bool hasStagedCover() const { return m_staged.has_value(); }
    const std::optional<StagedCover>& staged() const { return m_staged; }

    // "Select Image": stages the chosen picture. "Failed to save cover: "
    // and the reason on failure. True when a picture was staged.
    bool pick(FilePicker& picker);
    // A drop on the cover (only while editing): the first picture among
    // the paths is staged, "Cover image updated"; none is a picture: "Please
    // drop an image file (JPG, PNG, WebP, AVIF, or HEIF)"; a refused one:
    // "Failed to update cover: " and the reason.
    bool drop(const QStringList& paths);
    bool stage(const QString& picture);

    // Saves the edited book: with a staged picture, it becomes the book's
    // cover together with the row (edited's cover path is replaced by it);
    // otherwise the row alone. Throws what broke the save, with every file
    // and the row as they were and the stage kept for another try. Gives
    // the item as saved.
    ContentItem save(ContentHubNotifier& hub, const ContentItem& edited);
    // Drops the staged picture (Discard, Cancel, closing).
    void discard();
    // The edited book after a save or a step to another book.
    void reset(ContentItem item);

private:
    ContentItem m_item;
    std::optional<StagedCover> m_staged;
};

} // namespace penmark
