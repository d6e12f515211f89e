// A grid of 10,000 books: its model built, the first frame painted and the
// list scrolled to the end a viewport at a time (the paging growing it 80 at
// a time), against a plain list view over a standard item model of the same
// titles doing the same.
#include "GridBench.h"

#include <benchmark/benchmark.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

double g_ours = 0, g_floor = 0;
QSize g_cell;

void BM_ContentGrid(benchmark::State& state) {
    state::Container c(gridPreferenceOverrides());
    const grid::ContentGridInputs inputs = gridInputs();
    for (auto _ : state) {
        grid::SelectionHolder holder;
        int frames = 0;
        std::unique_ptr<grid::ContentGrid> grid;
        const double s = secondsOf([&] {
            grid = std::make_unique<grid::ContentGrid>(c, holder);
            grid->resize(kGridWindow);
            grid->show();
            grid->updateContentGrid(inputs);
            frames = scrollToEnd(*grid->view());
        });
        if (grid->model()->rowCount() != kGridBooks) state.SkipWithError("the grid did not reach the end");
        state.counters["frames"] = frames;
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

void BM_PlainListView(benchmark::State& state) {
    for (auto _ : state) {
        PlainList plain;
        int frames = 0;
        const double s = secondsOf([&] {
            plain.build(g_cell);
            frames = scrollToEnd(*plain.view);
        });
        state.counters["frames"] = frames;
        state.SetIterationTime(s);
        keepBest(g_floor, s);
    }
}

// The floor runs first: the thumbnails the grid asks for are still being
// made in the background after the grid's first run.
BENCHMARK(BM_PlainListView)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentGrid)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return gridBenchMain(argc, argv, "grid_scroll", g_ours, g_floor, g_cell); }
