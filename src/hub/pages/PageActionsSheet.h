#pragma once

#include "data/records/LibraryRecords.h"

#include <QWidget>
#include <functional>
#include <optional>

// The page actions sheet: "Create New Page", a divider, "Rename Page" and,
// for any page but the default one, "Delete Page" in the destructive colour.
namespace penmark::hub {

inline constexpr char32_t kCreatePageIcon = 0xE145;
inline constexpr char32_t kRenamePageIcon = 0xE3C9;
inline constexpr char32_t kDeletePageIcon = 0xE872;

using PageActionAnswer = std::function<void(const std::optional<QString>& action)>;

// Opens the sheet from the bottom of the window and returns at once; done
// hears "create", "rename" or "delete", none when it was dismissed.
void askPageAction(QWidget* context, const HubPageModel& page, PageActionAnswer done);

} // namespace penmark::hub
