#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The two questions a closing lightbox asks, opened over its window and
// answered through a callback (never a nested event loop).
namespace penmark::lightbox {

// "Close Lightbox?": true for "Close", false for "Cancel", none when
// dismissed. "Close" with "Don't remind me again" ticked first stores that
// the question is not asked again.
void askCloseLightbox(QWidget* context, std::function<void(std::optional<bool>)> done);
// "Unsaved Changes": "cancel", "discard" or "save", none when dismissed.
void askUnsavedChanges(QWidget* context, std::function<void(std::optional<QString>)> done);

} // namespace penmark::lightbox
