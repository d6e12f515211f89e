#pragma once

#include <QAbstractButton>

namespace penmark::ui {

// Anything the writer clicks that is more than a label on a button: a card,
// an entry of a sheet, a row of the sidebar, a dot. A button underneath, so
// Tab reaches it, Space and Enter activate it, assistive tools read its
// accessible name, and clicked() is emitted the same way for each. It holds
// child widgets and layouts like any container; its background comes from
// the style (the app style sheet's rules for its properties apply, as
// `surface="card"`), and the properties "hovered" and "pressed" follow the
// pointer so that style rules and painting can show them; "keyboardFocus"
// is set while the focus came by the keyboard (Tab, Backtab), so that a
// focus mark shows where the keyboard is without marking what was clicked
// or focused when a sheet opened.
class ClickableSurface : public QAbstractButton {
    Q_OBJECT
public:
    explicit ClickableSurface(QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }
    bool hasKeyboardFocus() const { return m_keyboardFocus; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Called after the hovered or pressed state changed.
    virtual void stateChanged() {}
    // Drops the hovered state, for a surface that stops reacting.
    void clearHover();

private:
    void setStyleState(const char* name, bool on, bool& field);
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_keyboardFocus = false;
};

} // namespace penmark::ui
