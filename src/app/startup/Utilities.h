#pragma once

#include "data/db/AppDatabase.h"

#include <QString>

// Small rules shared by start-up, recovery and a few input fields.
namespace penmark {

// Exactly 64 characters of 0-9 and a-f: the form of a stored path hash.
bool isPathHash(const QString& text);

// A path that ends with ".log".
bool isLogFile(const QString& path);

// The row's values as text, joined by ", ".
QString joinRowValues(const SqlRow& row);

// The input rule of whole-number fields: the new text when it is empty or a
// whole number of at most 10,000,000; otherwise the previous text.
QString acceptWholeNumberEdit(const QString& previous, const QString& next);

} // namespace penmark
