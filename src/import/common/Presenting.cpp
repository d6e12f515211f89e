/*
 * Translates a Presentation into the options of ui::AdaptiveDialogPresenter and passes opening and
 * closing on to it, so that callers need not name the presenter themselves.
 */
#include "import/common/Presenting.h"

#include "ui/AdaptiveDialogPresenter.h"

namespace penmark::import {

QWidget* present(QWidget* context, Presentation p, Answer done) {
    ui::PresentOptions options;
    // sheet starts out false, so the adaptive form is the default.
    options.form = p.sheet ? ui::PresentOptions::Form::sheet : ui::PresentOptions::Form::adaptive;
    options.dismissOnClickOutside = p.dismissible;
    options.dismissOnEscape = p.escapeCloses;
    options.contentWidth = p.contentWidth;
    return ui::AdaptiveDialogPresenter::open(p.title, context, p.content, p.actions, std::move(done), options);
}

bool closePresented(QWidget* inside, const std::optional<QVariant>& value) {
    return ui::AdaptiveDialogPresenter::closeFrom(inside, value);
}

} // namespace penmark::import
