#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;

// How the import screens open their dialogs and sheets: without waiting. The
// answer arrives through the callback once the presentation closes; nothing
// runs a nested event loop.
namespace penmark::import {

struct Presentation {
    QString title;
    QWidget* content = nullptr;           // owned by the presentation
    QList<QAbstractButton*> actions;      // owned by the presentation
    bool dismissible = true;              // a click outside closes it with no value
    bool sheet = false;                   // a bottom sheet rather than a dialog
    bool escapeCloses = true;             // Escape closes it with no value
    std::optional<int> contentWidth;      // a dialog's own content width
};

using Answer = std::function<void(const std::optional<QVariant>& value)>;

// Presents over the window of the context; done hears the value it closed
// with (none when dismissed, or when the context is gone). Gives the
// surface on screen.
QWidget* present(QWidget* context, Presentation presentation, Answer done);
// Closes the presentation that holds the widget; false when none does.
bool closePresented(QWidget* inside, const std::optional<QVariant>& value = std::nullopt);

} // namespace penmark::import
