#pragma once

#include <functional>

class QWidget;

// The two questions of the import flows, asked without waiting: the answer
// arrives through the callback.
namespace penmark::import {

using YesNo = std::function<void(bool yes)>;

// "Large Import Detected": yes only for "Yes, Continue".
void askLargeImport(QWidget* context, int count, YesNo done);
// "No new files": yes only for "Reorganize".
void askReorganize(QWidget* context, YesNo done);

} // namespace penmark::import
