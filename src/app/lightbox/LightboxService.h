#pragma once

#include "app/items/ItemActions.h"
#include "data/records/LibraryRecords.h"

#include <optional>
#include <QFuture>
#include <QString>

class QWidget;

// What stands between the lightbox and the library: finding the book it
// shows, taking back the book it edited, and whether closing it asks first.
namespace penmark {

class ContentHubNotifier;

inline const QString kConfirmCloseKey = QStringLiteral("lightbox_confirm_close_v1");

// The loaded book with the id (the first section in map order when two list
// it), or none: the lightbox is not opened for a book the hub has not loaded.
std::optional<ContentItem> loadContentForLightbox(const ContentHubNotifier& hub, const QString& id);

// The lightbox's save: the edited book is written first and then published;
// a refused write throws (PenmarkError with the message to show) and the
// row and state stay as they were, so the caller keeps its edits.
void saveLightboxItem(ContentHubNotifier& hub, const ContentItem& edited);

// The lightbox's "Open": the file is looked at off the main thread (a slow
// or gone drive keeps the window painting), then the document is handed to
// the desktop as openDocumentFile does, its failures told while the context
// is shown. Completes with what happened; canceled when the context went
// away before it could be opened.
QFuture<OpenOutcome> openLightboxDocument(QWidget* context, const ContentItem& item);

// Whether closing a lightbox without edits asks "Close Lightbox?". Read
// from the settings once per run (true when missing or unreadable) and then
// kept; the settings store must be open.
bool shouldConfirmLightboxClose();
// "Don't remind me again": stores false and keeps it for the run, even when
// the store refuses it (logged).
void disableLightboxCloseConfirm();
// Forgets the value kept for the run, as a restart does (tests).
void forgetLightboxCloseConfirm();

} // namespace penmark
