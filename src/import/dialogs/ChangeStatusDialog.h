#pragma once

#include "data/records/WritingStatus.h"

#include <QWidget>
#include <functional>
#include <optional>

// "Change Status (N books)": "Clear Status" and the six statuses, each
// entry answering its status at once.
namespace penmark::import {

inline constexpr char32_t kClearStatusIcon = 0xE168;

using ContentStatusAnswer = std::function<void(const std::optional<ContentStatus>& status)>;

// Shows the dialog for the selected books and returns at once; done hears
// the status chosen (empty for "Clear Status"), none on "Cancel" or
// dismissal. No books: no dialog, and done hears none on the next turn of
// the event loop.
void askChangeStatus(QWidget* context, int selectedCount, ContentStatusAnswer done);

} // namespace penmark::import
