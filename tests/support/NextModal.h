#pragma once

#include <QWidget>
#include <functional>

// Runs check on the next modal widget that opens (looking again every
// pollMs), then closes it unless the check did.
void onNextModal(std::function<void(QWidget*)> check, int pollMs = 0);
