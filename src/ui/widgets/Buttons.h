#pragma once

#include <QPushButton>

namespace penmark::ui {

// The filled button of a main action: the primary colour with its
// contrasting text, corners of 12. A destructive one takes the error colours.
class FilledButton : public QPushButton {
    Q_OBJECT
public:
    explicit FilledButton(const QString& text = {}, QWidget* parent = nullptr);
    void setDestructive(bool destructive);
    bool isDestructive() const;
};

// The text button of a secondary action: a label in the primary colour on
// no background, corners of 8. A destructive one has its label in the error
// colour.
class TextButton : public QPushButton {
    Q_OBJECT
public:
    explicit TextButton(const QString& text = {}, QWidget* parent = nullptr);
    void setDestructive(bool destructive);
    bool isDestructive() const;
};

} // namespace penmark::ui
