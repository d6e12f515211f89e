#pragma once

#include "app/hub/SectionPageTexts.h"

#include <QWidget>
#include <functional>
#include <optional>

// The question before a page is deleted: with sections, "Delete Page "X"?"
// and its four answers ("Cancel", "Delete Everything" in the destructive
// colour, "Move Books Only", the filled "Move Sections + Books"); without,
// the plain confirmation that names the books it would remove.
namespace penmark::hub {

using DeletePageAnswer = std::function<void(const std::optional<QString>& mode)>;

// Shows the dialog the texts describe and returns at once; done hears the
// chosen button's answer ("cancel", "delete_all", ...), none when dismissed.
void askDeletePage(QWidget* context, const hubtexts::DeletePageTexts& texts, DeletePageAnswer done);

} // namespace penmark::hub
