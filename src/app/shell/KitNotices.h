#pragma once

#include "app/notices/Notices.h"

// The shared notices and the two-button question in the look of the kit:
// a notice is the kit's message dialog (the kind's icon before the title,
// a filled "OK"), the question a dialog over the window with "Cancel" and
// the filled confirm button, like the program's other questions.
namespace penmark::shell {

class KitNoticePresenter : public NoticePresenter {
public:
    void notice(QWidget* context, const QString& message, const QString& title, NoticeKind kind) override;
    void confirm(QWidget* context, const QString& title, const QString& body, const QString& confirmLabel,
                 std::function<void(bool)> answered) override;
};

// Makes the kit's presenter the program's (once the window is there).
void installKitNotices();

} // namespace penmark::shell
