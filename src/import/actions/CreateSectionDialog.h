#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// "Create New Section": one field, "Cancel" and "Create". A click beside it
// does not close it. Enter in the field does what "Create" does: the name is
// trimmed, and a blank one keeps the dialog open.
namespace penmark::import {

void askSectionName(QWidget* context, std::function<void(const std::optional<QString>& name)> done);

} // namespace penmark::import
