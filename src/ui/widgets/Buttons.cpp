#include "ui/widgets/Buttons.h"

#include "ui/widgets/Repolish.h"

namespace penmark::ui {

namespace {

void setTone(QPushButton* button, bool destructive) {
    button->setProperty("tone", destructive ? QStringLiteral("error") : QString());
    repolish(button);
}

bool hasErrorTone(const QPushButton* button) { return button->property("tone").toString() == u"error"; }

// The style tints a focused button as it tints a hovered one. Were a click
// to give the focus, the tint would stay after the pointer left, and the
// button would look pressed still: only the keyboard brings the focus here.
void takeFocusFromKeyboardOnly(QPushButton* button) { button->setFocusPolicy(Qt::TabFocus); }

} // namespace

FilledButton::FilledButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setProperty("variant", QStringLiteral("filled"));
    setCursor(Qt::PointingHandCursor);
    takeFocusFromKeyboardOnly(this);
}

void FilledButton::setDestructive(bool destructive) { setTone(this, destructive); }
bool FilledButton::isDestructive() const { return hasErrorTone(this); }

TextButton::TextButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setProperty("variant", QStringLiteral("text"));
    setCursor(Qt::PointingHandCursor);
    takeFocusFromKeyboardOnly(this);
}

void TextButton::setDestructive(bool destructive) { setTone(this, destructive); }
bool TextButton::isDestructive() const { return hasErrorTone(this); }

} // namespace penmark::ui
