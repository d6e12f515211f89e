/*
 * Gives a dialog test one object that owns the library, the container and the window, and that
 * takes over as notice presenter for as long as it lives. A test fills lib first, calls start(),
 * opens a dialog over screen() and then reads the outcome from recorded, from the loaded state
 * through hub() and pages(), or from the database through lib. restart() rebuilds the container
 * over the reopened library, so that what is read afterwards comes from storage and not from
 * memory.
 */
#pragma once

// A real library in a temporary data root, the state container over it and
// a shown window for the hub's dialogs to open over; the shared notices are
// recorded (and questions answered) instead of shown.

#include "HubFixture.h"
#include "Presented.h"
#include "app/hub/HubProviders.h"
#include "app/notices/Notices.h"
#include "app/state/Providers.h"

#include <QTest>
#include <memory>

namespace penmark::test {

struct RecordedNotices : NoticePresenter {
    struct Shown {
        QString title;
        QString message;
    };
    QList<Shown> notices;
    QList<Shown> questions;
    bool answer = true;
    void notice(QWidget*, const QString& message, const QString& title, NoticeKind) override {
        notices.append({title, message});
    }
    void confirm(QWidget*, const QString& title, const QString& body, const QString&,
                 std::function<void(bool)> answered) override {
        questions.append({title, body});
        // Answers before confirm() returns, so the code behind a question runs inside the call
        // that asked it and a test needs no extra wait.
        answered(answer);
    }
    QStringList messages() const {
        QStringList out;
        for (const Shown& s : notices) out << s.message;
        return out;
    }
};

struct HubDialogRig {
    HubLibrary lib;
    std::unique_ptr<state::Container> c;
    std::unique_ptr<QWidget> window;
    RecordedNotices recorded;

    HubDialogRig() { setNoticePresenter(&recorded); }
    ~HubDialogRig() {
        // The window goes before the container its dialogs work with. The presenter is cleared
        // here because recorded is a member and is destroyed right after this body.
        window.reset();
        c.reset();
        setNoticePresenter(nullptr);
    }

    void start() {
        c = std::make_unique<state::Container>(QList<state::Override>{state::overrideDatabase(lib.db())});
        QTRY_COMPARE(hub().loadStatus(), ContentHubNotifier::LoadStatus::loaded);
        // pages() dereferences this value without a check, so it may be called only once this wait
        // has passed.
        QTRY_VERIFY(c->value(state::hubPagesProvider).hasData());
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void restart() {
        window.reset();
        c.reset();
        lib.reopen();
        start();
    }

    ContentHubNotifier& hub() { return c->read(state::contentHubProvider); }
    state::HubPagesState pages() { return *c->value(state::hubPagesProvider).dataOr(); }
    QWidget* screen() { return window.get(); }
    qint64 rows() { return lib.count("SELECT COUNT(*) FROM content_metadatas"); }
};

} // namespace penmark::test
