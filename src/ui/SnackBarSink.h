#pragma once

#include <QString>

// Short messages at the bottom of the main window. Services and screens
// call the free functions; the shell binds the sink that draws them, and
// tests bind one that records them.
namespace penmark::ui {

// How long a short message stays, in milliseconds.
inline constexpr int kSnackBarMs = 4000;

class SnackBarSink {
public:
    virtual ~SnackBarSink() = default;
    // Shows the message for the duration; the one on show goes first.
    virtual void showSnackBar(const QString& text, int durationMs) = 0;
    // Takes away the message on show, if any.
    virtual void hideSnackBar() = 0;
};

// The sink in use; none until one is bound, and then messages go nowhere.
SnackBarSink* snackBarSink();
// Binds the sink (not owned); nullptr unbinds. Main thread only.
void setSnackBarSink(SnackBarSink* sink);

void showSnackBar(const QString& text, int durationMs = kSnackBarMs);
void hideSnackBar();

} // namespace penmark::ui
