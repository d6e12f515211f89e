#pragma once

#include "data/records/ResultRecords.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace penmark::ui {
class ClickableSurface;
namespace icons {
class IconLabel;
}
} // namespace penmark::ui

namespace penmark::import {

// The body of "Add Shortcut" / "Edit Shortcut": the icon row (a click opens
// the picker), "Label" and "URL".
class ShortcutFormContent : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutFormContent(const std::optional<ShortcutItem>& edited, QWidget* parent = nullptr);
    QLineEdit* labelField() const { return m_label; }
    QLineEdit* urlField() const { return m_url; }
    ui::ClickableSurface* iconRow() const { return m_iconRow; }
    qint64 iconCodePoint() const { return m_icon; }
    void setIconCodePoint(qint64 codePoint);

private:
    QLineEdit* m_label;
    QLineEdit* m_url;
    ui::ClickableSurface* m_iconRow;
    ui::icons::IconLabel* m_iconGlyph;
    qint64 m_icon;
};

// Opens the form over the screen, for a new shortcut (none) or the one
// edited. "Save" checks the fields (blank ones, and an address that is not
// http, https or mailto, are refused in the "Error" message and the form
// stays); done then gets the shortcut, or none after "Cancel". A new
// shortcut's id is the epoch milliseconds, not one of takenIds.
void askShortcut(QWidget* context, const std::optional<ShortcutItem>& edited, const QStringList& takenIds,
                 std::function<void(std::optional<ShortcutItem>)> done);

} // namespace penmark::import
