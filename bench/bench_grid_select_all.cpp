// Select all and back on a grid of 10,000 books, every card built: the
// selection published to the holder, the cards whose state changed redrawn
// and the frame painted, against a plain list view's selection model
// selecting all and clearing over the same titles.
#include "GridBench.h"

#include <benchmark/benchmark.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

double g_ours = 0, g_floor = 0;
QSize g_cell;

void BM_ContentGridSelectAll(benchmark::State& state) {
    state::Container c(gridPreferenceOverrides());
    grid::SelectionHolder holder;
    grid::ContentGrid grid(c, holder);
    grid.resize(kGridWindow);
    grid.show();
    grid.updateContentGrid(gridInputs());
    scrollToEnd(*grid.view());
    if (grid.model()->rowCount() != kGridBooks) state.SkipWithError("the grid did not reach the end");
    holder.deselectAll(); // selection mode on, nothing selected
    paintNow(*grid.view());
    for (auto _ : state) {
        const double s = secondsOf([&] {
            holder.selectAll();
            paintNow(*grid.view());
            holder.deselectAll();
            paintNow(*grid.view());
        });
        if (holder.selectedCount() != 0) state.SkipWithError("the selection did not come back");
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

void BM_PlainSelectionModel(benchmark::State& state) {
    PlainList plain;
    plain.build(g_cell);
    scrollToEnd(*plain.view);
    for (auto _ : state) {
        const double s = secondsOf([&] {
            plain.view->selectAll();
            paintNow(*plain.view);
            plain.view->clearSelection();
            paintNow(*plain.view);
        });
        state.SetIterationTime(s);
        keepBest(g_floor, s);
    }
}

BENCHMARK(BM_ContentGridSelectAll)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSelectionModel)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return gridBenchMain(argc, argv, "grid_select_all", g_ours, g_floor, g_cell); }
