#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The "Add Tag" prompt of the import review and the book's tags: one field
// ("Enter tag name"), "Cancel" and "Add". Enter in the field does what "Add"
// does: the name is trimmed, and a blank one keeps the prompt open.
namespace penmark::import {

using TagAnswer = std::function<void(const std::optional<QString>& tag)>;

// Opens the prompt over the context's window; done hears the trimmed name,
// or none for "Cancel" and a dismissal.
void askTagName(QWidget* context, TagAnswer done);

} // namespace penmark::import
