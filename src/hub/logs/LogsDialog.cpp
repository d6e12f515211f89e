/*
 * Opens one of two dialogs, depending on what the start lookup returns: a short notice, or the log
 * viewer with its state and view. Both share a title and the same kind of close button.
 */
#include "hub/logs/LogsDialog.h"

#include "app/settings/SettingsActions.h"
#include "hub/logs/LogsDialogState.h"
#include "hub/logs/LogsView.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/widgets/Buttons.h"

#include <QLabel>
#include <QVBoxLayout>

namespace penmark::hub {

using namespace ui;

namespace {
// The button passes itself to the presenter, which finds the dialog from it, so it can be made
// before the dialog exists.
QPushButton* closeButton() {
    auto* close = new TextButton(QStringLiteral("Close"));
    QObject::connect(close, &QPushButton::clicked, close,
                     [close] { AdaptiveDialogPresenter::closeFrom(close); });
    return close;
}
} // namespace

void showLogsDialogFlow(QWidget* context) {
    const settings::LogsViewStart start = settings::startLogsView();
    // A notice replaces the viewer altogether, so neither a state nor a view is made.
    if (start.notice) {
        auto* body = new QLabel(*start.notice);
        body->setObjectName(QStringLiteral("logs_notice"));
        body->setWordWrap(true);
        AdaptiveDialogPresenter::open(QStringLiteral("Logs"), context, body, {closeButton()}, {});
        return;
    }
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("logs_dialog"));
    body->setMinimumSize(320, 400);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    // The state lives with the dialog: the next opening starts again from
    // the newest file.
    auto* state = new LogsDialogState(start.folder, start.files, start.selected, body);
    v->addWidget(new LogsView(state, body));
    PresentOptions options;
    options.contentWidth = 700;
    AdaptiveDialogPresenter::open(QStringLiteral("Logs"), context, body, {closeButton()}, {},
                                  options);
}

} // namespace penmark::hub
