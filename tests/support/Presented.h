#pragma once

#include "ui/AdaptiveDialogPresenter.h"

#include <QAbstractButton>
#include <QLabel>

// What the dialog presenter shows now, for widget tests: the topmost
// presentation, its title, and its buttons by text.
inline QWidget* presented() { return penmark::ui::AdaptiveDialogPresenter::current(); }

inline QString presentedTitle() {
    QWidget* p = presented();
    if (!p) return {};
    for (const char* name : {"dialog_title", "sheet_title"})
        if (auto* l = p->findChild<QLabel*>(name)) return l->text();
    return {};
}

inline QAbstractButton* presentedButton(const QString& text) {
    QWidget* p = presented();
    if (!p) return nullptr;
    for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}
