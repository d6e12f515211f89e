#pragma once

#include "app/hub/SectionPageTexts.h"
#include "data/records/LibraryRecords.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

// The page picker of "Move Section to Page" and "Move Sections to Page":
// the prompt and one entry per page offered; an entry answers its page.
namespace penmark::hub {

// The icons of the two pickers' entries: the section menu's "Move to Page"
// for one section, a page for a selection.
inline constexpr char32_t kMoveToPageIcon = 0xE638;
inline constexpr char32_t kPageIcon = 0xE638;

using PageAnswer = std::function<void(const std::optional<QString>& pageId)>;

// Shows the picker without waiting: 300 wide, the prompt in the secondary
// colour, a gap of 16 and the entries; "Cancel" and dismissal answer none.
void askPageForSections(QWidget* context, const hubtexts::PagePickerTexts& texts, const QList<HubPageModel>& pages,
                        char32_t entryIcon, PageAnswer done);

} // namespace penmark::hub
