// The Book Hub screen over 100,000 books in 500 sections on 5 pages, drawn
// offscreen: opening a section of 10,000 books, from the call to the first
// painted grid, against the data layer's own read of the same rows; and
// switching to a page of 100 sections, to the first painted grid with its
// tallies, against computing the same cards' data from the state.
#include "HubBench.h"

#include "app/hub/HubProviders.h"
#include "app/state/Providers.h"
#include "library/bookhub/BookHubScreen.h"
#include "library/bookhub/PageOverview.h"
#include "library/bookhub/SectionDetailView.h"
#include "library/bookhub/SectionGrid.h"
#include "library/grid/ContentGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

using namespace penmark;
using namespace penmark::bench;

namespace {

QString g_path;
// The id makeLibrary gives its first section; the grid's object name and the SQL below spell it
// out again.
constexpr auto kBigSection = "section-0000";
// Two pairs of best seconds: g_open is set against g_read, and g_switch against g_cards.
double g_open = 0, g_read = 0, g_switch = 0, g_cards = 0;

// Notes the time of the first paint of a widget that the test names.
class PaintWatch : public QObject {
public:
    std::function<bool(QObject*)> wanted;
    std::optional<std::chrono::steady_clock::time_point> paintedAt;
    // Installed on the application, this sees the events of every widget. It notes the first match
    // and ignores later ones until paintedAt is reset. Returning false passes the event on, so the
    // widget still paints.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !paintedAt && wanted && wanted(o))
            paintedAt = std::chrono::steady_clock::now();
        return false;
    }
};

// Members are destroyed in reverse order: the window with its screen goes first, then the
// container, then the database they use. Keep the declarations in this order.
struct Hub {
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<state::Container> c;
    std::unique_ptr<QWidget> window;
    library::BookHubScreen* screen = nullptr;

    Hub() {
        db = std::make_unique<AppDatabase>(g_path);
        c = std::make_unique<state::Container>(QList<state::Override>{state::overrideDatabase(*db)});
        ContentHubNotifier& hub = c->read(state::contentHubProvider);
        // Waits for both the hub's load and the page list, so that neither falls into a measured
        // step.
        while (hub.loadStatus() != ContentHubNotifier::LoadStatus::loaded ||
               !c->value(state::hubPagesProvider).hasData())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        screen = new library::BookHubScreen(*c, window.get());
        column->addWidget(screen);
        window->show();
        // Lets the first layouts and paints pass before anything is timed.
        settle(600);
    }
    static void settle(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Runs the event loop until the watch saw its paint.
    static double waitForPaint(PaintWatch& watch, std::chrono::steady_clock::time_point start) {
        while (!watch.paintedAt) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Counts up to the noted paint and not to now, so events handled after it in the same turn
        // add nothing.
        return std::chrono::duration<double>(*watch.paintedAt - start).count();
    }
};

// The walk starts at the object itself, so an object with that name counts as inside.
bool insideNamed(QObject* o, const QString& name) {
    for (QObject* p = o; p; p = p->parent())
        if (p->objectName() == name) return true;
    return false;
}

void BM_SectionViewOpen(benchmark::State& state) {
    Hub h;
    PaintWatch watch;
    // A paint of the grid widget itself does not count, only one of a widget within it.
    watch.wanted = [](QObject* o) {
        auto* w = qobject_cast<QWidget*>(o);
        return w && w->objectName() != QLatin1String("section_section-0000_grid") &&
               insideNamed(o, QStringLiteral("section_section-0000_grid"));
    };
    qApp->installEventFilter(&watch);
    for (auto _ : state) {
        // Without the reset waitForPaint would return at once with the paint of the run before,
        // which lies ahead of start.
        watch.paintedAt.reset();
        const auto start = std::chrono::steady_clock::now();
        h.screen->openSection(kBigSection);
        const double s = Hub::waitForPaint(watch, start);
        state.SetIterationTime(s);
        keepBest(g_open, s);
        // 50 sections of 200 books each make the 10,000 that gatherBigSection put together.
        if (h.screen->detailView()->books().size() != 10000) state.SkipWithError("section not shown whole");
        h.screen->closeSection();
        Hub::settle(300); // the missing-files check of the closed section ends
    }
    qApp->removeEventFilter(&watch);
}

void BM_DataLayerRead(benchmark::State& state) {
    AppDatabase db(g_path);
    ContentHubNotifier hub(db);
    waitFor(hub.load(true));
    // The ids are taken from the hub before the loop, so the timer covers the row read alone.
    const QStringList ids = hub.state().sectionOrder.value(kBigSection);
    ContentMetadataStore store(db);
    for (auto _ : state) {
        QList<ContentMetadata> rows;
        const double s = secondsOf([&] { rows = store.getByIds(ids); });
        state.SetIterationTime(s);
        keepBest(g_read, s);
        if (rows.size() != 10000) state.SkipWithError("rows missing");
    }
}

void BM_PageSwitch(benchmark::State& state) {
    Hub h;
    PaintWatch watch;
    // The grid pointer is taken once, so the overview must keep the same grid through all page
    // switches.
    watch.wanted = [grid = h.screen->overview()->grid()](QObject* o) { return o == grid->viewport(); };
    qApp->installEventFilter(&watch);
    auto& pages = h.c->read(state::hubPagesProvider);
    for (auto _ : state) {
        watch.paintedAt.reset();
        const auto start = std::chrono::steady_clock::now();
        pages.selectHubPage(QStringLiteral("page-1"));
        const double s = Hub::waitForPaint(watch, start);
        state.SetIterationTime(s);
        keepBest(g_switch, s);
        // 500 sections over 5 pages give 100 on page-1, and the overview holds one card more.
        if (h.screen->overview()->cards().size() != 101) state.SkipWithError("page not shown whole");
        // Going back is awaited but not timed, so each iteration starts from the default page and
        // selects a page that is not yet shown.
        waitFor(pages.selectHubPage(QStringLiteral("default-page")));
        Hub::settle(100);
    }
    qApp->removeEventFilter(&watch);
}

// The same cards made from the state: each section of the page counted from
// its member list and the rows' tallies.
void BM_CardsFromState(benchmark::State& state) {
    AppDatabase db(g_path);
    ContentHubNotifier hub(db);
    waitFor(hub.load(true));
    const ContentHubState& s = hub.state();
    for (auto _ : state) {
        QList<SectionData> cards;
        const double t = secondsOf([&] {
            for (const QString& id : s.orderedSections) {
                // Sections 1, 6, 11 and so on to 496 pass this test, 100 in all. Ten of them, 1 to
                // 46, were emptied by gatherBigSection.
                if (s.sectionPageMapping.value(id) != QLatin1String("page-1")) continue;
                const SectionTally tally = tallySection(s.sectionOrder.value(id), hub.tallies());
                SectionData card;
                card.id = id;
                card.title = s.sectionTitles.value(id);
                card.bookCount = tally.books;
                card.totalWordCount = tally.words;
                card.statusCounts = tally.statuses;
                card.status = s.sectionStatuses.value(id);
                card.sectionColor = s.sectionColors.value(id);
                cards << card;
            }
        });
        state.SetIterationTime(t);
        keepBest(g_cards, t);
        benchmark::DoNotOptimize(cards);
    }
}

// The iteration counts are fixed, and the times come from SetIterationTime.
BENCHMARK(BM_DataLayerRead)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionViewOpen)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardsFromState)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSwitch)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// One section of 10,000 books: section-0000 takes the books of the next 49.
void gatherBigSection(const QString& path) {
    RawDb raw(path);
    // The padded ids make the first 49 after section-0000 the sections 0001 to 0049. The second
    // update finds its books through the links the first has moved, so the order matters.
    // Positions are left alone, so each of 0 to 199 occurs 50 times in the big section.
    sqlite3_exec(raw.db,
                 "UPDATE section_items SET section_id = 'section-0000' WHERE section_id IN "
                 "(SELECT id FROM sections WHERE id > 'section-0000' ORDER BY id LIMIT 49);"
                 "UPDATE content_metadatas SET series = 'section-0000' WHERE id IN "
                 "(SELECT content_id FROM section_items WHERE section_id = 'section-0000');",
                 nullptr, nullptr, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    g_path = preparedLibrary("book_hub", LibraryShape{100000, 500, 5});
    // Done before any AppDatabase of this process opens the file, so each hub loads the regrouped
    // sections.
    gatherBigSection(g_path);
    // Qt reads this variable when the application object is made, so it is set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("section_view_open", g_open, g_read);
    reportRatio("page_overview", g_switch, g_cards);
    benchmark::Shutdown();
    return 0;
}
