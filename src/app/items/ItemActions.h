#pragma once

#include "data/records/LibraryRecords.h"

#include <QString>
#include <QStringList>

class QWidget;

// The actions on one book behind its card, its menus and the lightbox that
// reach outside the library: opening its document, showing it in its
// folder, and deleting the book with the cover the library made for it.
// Files and folders open through the platform's desktop opener, never a
// shell; the writer's document is never changed or deleted.
namespace penmark {

class ContentHubNotifier;

inline const QString kFileNotFoundOnDisk = QStringLiteral("File not found on disk.");
inline const QString kCouldNotOpenLocation = QStringLiteral("Could not open file location.");
inline const QString kBlockedDocument =
    QStringLiteral("This file was not opened: executable files are blocked for security.");
inline const QString kCouldNotOpenDocument = QStringLiteral("Could not open the document.");

enum class OpenOutcome { opened, missing, blocked, refused };

// What opening the path would do, without doing it: missing (no file
// there), blocked (an executable or script, which is never started however
// it was linked), or opened.
OpenOutcome documentOpenCheck(const QString& path);

// "Open": hands the book's document to its default program. A missing file
// tells "File not found on disk.", a blocked type its refusal, a desktop
// that refuses "Could not open the document." (each an error notice while
// the context is shown). Gives what happened.
OpenOutcome openDocumentFile(QWidget* context, const ContentItem& item);

// Shows the file selected in the file manager. False, with a log line,
// when the file does not exist or the desktop could not be asked.
bool openInFileExplorer(const QString& path);
// "Show in folder": openInFileExplorer of the book's document; "Could not
// open file location." when it answers false.
bool showFileLocation(QWidget* context, const ContentItem& item);

// Deletes the books from the library through the hub (rows and links in
// one transaction, then the state); afterwards the covers the library
// stored for them go too. Covers elsewhere and the documents stay. Throws
// what the hub throws, and then nothing was deleted.
qint64 deleteBooks(ContentHubNotifier& hub, const QStringList& ids);

} // namespace penmark
