#pragma once

// Helpers of the content grid benchmarks: 10,000 generated books (a quarter
// with covers) in one grid, shown offscreen, and a plain list view over a
// standard item model of the same titles as the floor.

#include "LibraryGenerator.h"

#include "app/state/Providers.h"
#include "data/folders/DataFolders.h"
#include "library/grid/ContentGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <memory>

namespace penmark::bench {

inline constexpr int kGridBooks = 10000;
inline const QSize kGridWindow(1280, 800);

inline const QList<ContentItem>& gridBooks() {
    static const QList<ContentItem> items = [] {
        LibraryShape shape{.books = kGridBooks, .sections = 1, .pages = 1, .coverShare = 0.25,
                           .coverFolder = coversFolder()};
        const GeneratedLibrary lib = makeLibrary(shape);
        writeCoverFiles(lib);
        QList<ContentItem> out;
        out.reserve(lib.books.size());
        for (const GeneratedBook& b : lib.books) {
            ContentItem item;
            item.id = b.id;
            item.title = b.title;
            item.docPath = b.docPath;
            if (!b.coverPath.isEmpty()) item.coverPath = b.coverPath;
            item.status = writingStatusFromKey(b.status);
            item.summary = b.summary;
            out << item;
        }
        return out;
    }();
    return items;
}

// The display preferences at their defaults, without a database behind them.
inline QList<state::Override> gridPreferenceOverrides() {
    const auto flag = [](const state::Provider<state::PreferenceHolder<bool>>& p, bool value) {
        return state::overrideWith<state::PreferenceHolder<bool>>(
            p, [value](state::Container&) { return std::make_unique<state::PreferenceHolder<bool>>(value); });
    };
    return {flag(state::showHoverPreviewProvider, true), flag(state::showTooltipsProvider, true),
            flag(state::hideExtensionsProvider, false)};
}

inline grid::ContentGridInputs gridInputs() {
    grid::ContentGridInputs in;
    in.scopeId = "section";
    in.items = gridBooks();
    in.cardSize = 260;
    return in;
}

// The cell the grid lays its cards out in at the benchmark's window, for the
// plain view to use the same.
inline QSize gridCell() {
    state::Container c(gridPreferenceOverrides());
    grid::SelectionHolder holder;
    grid::ContentGrid grid(c, holder);
    grid.resize(kGridWindow);
    grid.show();
    grid.updateContentGrid(gridInputs());
    QCoreApplication::processEvents();
    return grid.view()->gridSize();
}

// Paints what the view shows now, as a frame would.
inline void paintNow(QAbstractItemView& view) {
    QCoreApplication::processEvents();
    view.viewport()->repaint();
}

// Scrolls to the end a viewport at a time, painting each one; the grid's
// paging grows the list as the end comes near.
inline int scrollToEnd(QAbstractItemView& view) {
    QScrollBar* bar = view.verticalScrollBar();
    int frames = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        paintNow(view);
        ++frames;
        if (bar->value() >= bar->maximum()) {
            // A last step of the paging may still come.
            QCoreApplication::processEvents();
            paintNow(view);
            if (bar->value() >= bar->maximum()) break;
        }
        bar->setValue(bar->value() + view.viewport()->height());
    }
    return frames;
}

// The floor: a plain list view with the grid's flow, wrapping and cell
// size over a standard item model of the titles.
struct PlainList {
    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<QListView> view;
    void build(const QSize& cell) {
        model = std::make_unique<QStandardItemModel>();
        for (const ContentItem& b : gridBooks()) model->appendRow(new QStandardItem(b.title));
        view = std::make_unique<QListView>();
        view->setViewMode(QListView::ListMode);
        view->setFlow(QListView::LeftToRight);
        view->setWrapping(true);
        view->setResizeMode(QListView::Adjust);
        view->setUniformItemSizes(true);
        view->setGridSize(cell);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setSelectionMode(QAbstractItemView::MultiSelection);
        view->setModel(model.get());
        view->resize(kGridWindow);
        view->show();
    }
};

// The main of a grid benchmark: offscreen unless a platform is named, the
// books made and the grid's cell measured before the runs, the ratio of our
// best time to the floor's printed after them.
inline int gridBenchMain(int argc, char** argv, const QString& ratio, const double& ours, const double& floor,
                         QSize& cell) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gridBooks();
    cell = gridCell();
    benchmark::RunSpecifiedBenchmarks();
    reportRatio(ratio, ours, floor);
    benchmark::Shutdown();
    return 0;
}

} // namespace penmark::bench
