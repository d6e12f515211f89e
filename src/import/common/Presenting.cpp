#include "import/common/Presenting.h"

#include "ui/widgets/DialogFrame.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace penmark::import {

namespace {

constexpr const char* kAnswerProperty = "penmarkImportPresentation";

class PresentedDialog : public QDialog {
public:
    PresentedDialog(QWidget* window, bool dismissible) : QDialog(window), m_dismissible(dismissible) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowFlag(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        setModal(true);
    }
    void finish(const std::optional<QVariant>& value) {
        if (m_finished) return;
        m_finished = true;
        m_value = value;
        done(value ? QDialog::Accepted : QDialog::Rejected);
    }
    Answer answer;

protected:
    void reject() override {
        // Escape and the window's close: only a dismissible one goes.
        if (m_dismissible || m_finished) QDialog::reject();
    }
    void done(int r) override {
        QDialog::done(r);
        if (answer) {
            Answer a = std::move(answer);
            answer = nullptr;
            a(m_value);
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && !m_dismissible) return;
        QDialog::keyPressEvent(e);
    }

private:
    bool m_dismissible;
    bool m_finished = false;
    std::optional<QVariant> m_value;
};

} // namespace

QWidget* present(QWidget* context, Presentation p, Answer done) {
    QWidget* window = context ? context->window() : nullptr;
    if (!window) {
        delete p.content;
        qDeleteAll(p.actions);
        if (done) done(std::nullopt);
        return nullptr;
    }
    auto* dialog = new PresentedDialog(window, p.dismissible);
    dialog->setObjectName(p.sheet ? QStringLiteral("import_sheet") : QStringLiteral("import_dialog"));
    dialog->setWindowTitle(p.title);
    dialog->setProperty(kAnswerProperty, true);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* frame = new ui::DialogFrame(p.title, dialog);
    if (p.content) frame->setBody(p.content);
    for (QAbstractButton* b : p.actions) frame->addAction(b);
    layout->addWidget(frame);
    dialog->answer = std::move(done);
    dialog->open();
    return dialog;
}

bool closePresented(QWidget* inside, const std::optional<QVariant>& value) {
    for (QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* d = dynamic_cast<PresentedDialog*>(w)) {
            d->finish(value);
            return true;
        }
    }
    return false;
}

} // namespace penmark::import
