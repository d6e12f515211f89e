/*
 * Passes snack bar calls on to the one bound sink, kept as a plain pointer in a function-local
 * static, and drops them while it is null.
 */
#include "ui/SnackBarSink.h"

namespace penmark::ui {

namespace {
SnackBarSink*& boundSink() {
    static SnackBarSink* sink = nullptr;
    return sink;
}
} // namespace

SnackBarSink* snackBarSink() { return boundSink(); }
void setSnackBarSink(SnackBarSink* sink) { boundSink() = sink; }

void showSnackBar(const QString& text, int durationMs) {
    if (SnackBarSink* sink = boundSink()) sink->showSnackBar(text, durationMs);
}

void hideSnackBar() {
    if (SnackBarSink* sink = boundSink()) sink->hideSnackBar();
}

} // namespace penmark::ui
