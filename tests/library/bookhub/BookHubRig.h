#pragma once

// The Book Hub screen over a real library file, in a window of its own.

#include "HubFixture.h"
#include "app/hub/HubProviders.h"
#include "app/state/Providers.h"
#include "library/bookhub/BookHubScreen.h"
#include "library/bookhub/PageOverview.h"
#include "library/bookhub/SectionDetailView.h"
#include "library/bookhub/SectionGrid.h"

#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace penmark::test {

struct BookHubRig {
    HubLibrary lib;
    std::unique_ptr<state::Container> c;
    std::unique_ptr<QWidget> window;
    library::BookHubScreen* screen = nullptr;
    // Further holders the container is made with.
    QList<state::Override> overrides;

    // Opens the library and shows the screen once the hub and the pages
    // have loaded.
    void start(const QSize& size = {1280, 800}) {
        c = std::make_unique<state::Container>(QList<state::Override>{state::overrideDatabase(lib.db())} + overrides);
        ContentHubNotifier& h = c->read(state::contentHubProvider);
        QTRY_COMPARE(h.loadStatus(), ContentHubNotifier::LoadStatus::loaded);
        QTRY_VERIFY(c->value(state::hubPagesProvider).hasData());
        window = std::make_unique<QWidget>();
        window->resize(size);
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        screen = new library::BookHubScreen(*c, window.get());
        column->addWidget(screen);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Everything closed and opened again from the file, as a restart does.
    void restart(const QSize& size = {1280, 800}) {
        window.reset();
        c.reset();
        lib.reopen();
        start(size);
    }

    ContentHubNotifier& hub() { return c->read(state::contentHubProvider); }
    library::PageOverview* overview() { return screen->overview(); }
    library::SectionGridView* grid() { return screen->overview()->grid(); }
    QPoint cardCentre(int row) { return grid()->cellRect(row).center(); }
    // The grid scrolls and pages only once the overview has settled.
    void settle() { QTRY_VERIFY(grid()->isSettled()); }
};

} // namespace penmark::test
