#pragma once

#include <QWidget>
#include <functional>

// How long a test waits for a dialog it expects.
inline constexpr int kModalTimeoutMs = 10000;

// Runs check on the next modal widget that opens (looking again every
// pollMs), then closes it unless the check did. When none opens within
// timeoutMs, the running test fails, the looking stops, and every dialog and
// presentation still open is closed, so that code waiting for its answer
// returns instead of hanging the test.
void onNextModal(std::function<void(QWidget*)> check, int pollMs = 0, int timeoutMs = kModalTimeoutMs);
