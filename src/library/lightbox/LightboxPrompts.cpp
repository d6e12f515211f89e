/*
 * Builds the two closing questions and hands each to the dialog presenter with its buttons. A
 * button closes the dialog with a value, and the presenter's callback turns that value into the
 * optional answer given to the caller. A dismissed dialog has no value and arrives as none, which
 * stays distinct from an explicit cancel. The texts come from the rules, and the buttons are
 * matched to them by position.
 */
#include "library/lightbox/LightboxPrompts.h"

#include "app/lightbox/LightboxService.h"
#include "library/lightbox/LightboxRules.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/widgets/Buttons.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace penmark::lightbox {

using ui::AdaptiveDialogPresenter;

namespace {

// The widget is made without a parent, and both callers pass it on to the presenter. The layout is
// handed out so that a caller can add more under the text, as the check box does.
QWidget* body(const QString& name, const QString& text, QVBoxLayout** column) {
    auto* w = new QWidget();
    w->setObjectName(name);
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(16);
    auto* label = new QLabel(text, w);
    label->setWordWrap(true);
    label->setProperty("textRole", QStringLiteral("secondary"));
    c->addWidget(label);
    *column = c;
    return w;
}

} // namespace

void askCloseLightbox(QWidget* context, std::function<void(std::optional<bool>)> done) {
    const CloseDialogTexts t = closeLightboxTexts();
    QVBoxLayout* column = nullptr;
    QWidget* content = body(QStringLiteral("close_lightbox"), t.body, &column);
    auto* remind = new QCheckBox(t.checkBox, content);
    remind->setObjectName(QStringLiteral("dont_remind"));
    column->addWidget(remind);
    // value() gives an empty label instead of failing if the list of texts is shorter than
    // expected.
    auto* cancel = new ui::TextButton(t.buttons.value(0));
    cancel->setObjectName(QStringLiteral("close_lightbox_cancel"));
    auto* close = new ui::FilledButton(t.buttons.value(1));
    close->setObjectName(QStringLiteral("close_lightbox_close"));
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { AdaptiveDialogPresenter::closeFrom(cancel, false); });
    QObject::connect(close, &QPushButton::clicked, close, [close, remind] {
        // Stored only on this button, so ticking the box and then cancelling changes nothing. It
        // comes before closeFrom so that the setting is in place by the time the answer is
        // delivered.
        if (remind->isChecked()) disableLightboxCloseConfirm();
        AdaptiveDialogPresenter::closeFrom(close, true);
    });
    AdaptiveDialogPresenter::open(t.title, context, content, {cancel, close},
                                  [done = std::move(done)](const std::optional<QVariant>& v) {
                                      if (done) done(v ? std::optional<bool>(v->toBool()) : std::nullopt);
                                  });
}

void askUnsavedChanges(QWidget* context, std::function<void(std::optional<QString>)> done) {
    const CloseDialogTexts t = unsavedChangesTexts();
    QVBoxLayout* column = nullptr;
    QWidget* content = body(QStringLiteral("unsaved_changes"), t.body, &column);
    // The order has to match the buttons of unsavedChangesTexts, and the words have to match those
    // afterUnsavedChanges compares with; an answer it does not know keeps the lightbox open.
    const QStringList answers{QStringLiteral("cancel"), QStringLiteral("discard"), QStringLiteral("save")};
    QList<QAbstractButton*> actions;
    for (int i = 0; i < answers.size(); ++i) {
        // Index 2 is the save answer, the one filled button. The cast is needed because the two
        // button classes give the conditional no common type by themselves.
        QPushButton* b = i == 2 ? static_cast<QPushButton*>(new ui::FilledButton(t.buttons.value(i)))
                                : new ui::TextButton(t.buttons.value(i));
        b->setObjectName(QStringLiteral("unsaved_") + answers[i]);
        // The answer is captured by value, as the list and the loop index are gone when the click
        // comes.
        QObject::connect(b, &QPushButton::clicked, b, [b, a = answers[i]] { AdaptiveDialogPresenter::closeFrom(b, a); });
        actions << b;
    }
    AdaptiveDialogPresenter::open(t.title, context, content, actions,
                                  [done = std::move(done)](const std::optional<QVariant>& v) {
                                      if (done) done(v ? std::optional<QString>(v->toString()) : std::nullopt);
                                  });
}

} // namespace penmark::lightbox
