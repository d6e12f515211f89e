// Stepping the lightbox through 10,000 loaded books, each step finding the
// previous and next book of the list it was opened from, against the same
// number of bare hash lookups and list reads.
#include "LibraryGenerator.h"

#include "library/lightbox/LightboxRules.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QHash>

using namespace penmark;
using namespace penmark::bench;

namespace {

double g_ours = 0, g_floor = 0;
constexpr int kBooks = 10000;

// Built on the first call and shared by reference after that. The ids run from "book-00000" to
// "book-09999" without repeats, so each names one position.
const QList<ContentItem>& books() {
    static const QList<ContentItem> list = [] {
        QList<ContentItem> out;
        out.reserve(kBooks);
        for (int i = 0; i < kBooks; ++i) {
            ContentItem item;
            item.id = QStringLiteral("book-%1").arg(i, 5, 10, QChar('0'));
            item.title = QStringLiteral("Title %1").arg(i);
            out.append(item);
        }
        return out;
    }();
    return list;
}

void BM_LightboxSteps(benchmark::State& state) {
    // Built outside the timing, like the hash of the other benchmark, so the figure covers the
    // steps and not the preparation.
    const lightbox::NeighbourList list(books());
    for (auto _ : state) {
        int found = 0;
        const double s = secondsOf([&] {
            QString id = books().first().id;
            for (int i = 0; i < kBooks; ++i) {
                found += list.previous(id).has_value();
                const std::optional<ContentItem> next = list.next(id);
                if (!next) break;
                // The id for the next step comes out of this step's result, so the steps form a
                // chain and have to run one after another.
                id = next->id;
            }
        });
        benchmark::DoNotOptimize(found);
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

void BM_BareHashSteps(benchmark::State& state) {
    QHash<QString, int> first;
    // Going from last to first leaves the first position for an id that occurs twice, since insert
    // replaces the value. The ids here are unique, so each simply gets its own index.
    for (int i = books().size() - 1; i >= 0; --i)
        first.insert(books()[i].id, i);
    for (auto _ : state) {
        int found = 0;
        const double s = secondsOf([&] {
            QString id = books().first().id;
            for (int i = 0; i < kBooks; ++i) {
                // An unknown id gives -1 and the first book gives 0; the test for at > 0 turns
                // both away. Over the whole walk only book 0 lacks a previous one, so found ends
                // at 9,999.
                const int at = first.value(id, -1);
                std::optional<ContentItem> previous, next;
                if (at > 0) previous = books().at(at - 1);
                found += previous.has_value();
                // Looked up a second time on purpose: previous and next are separate calls by id
                // in the other benchmark, so a step here costs two lookups as well.
                const int again = first.value(id, -1);
                if (again < 0 || again + 1 >= books().size()) break;
                next = books().at(again + 1);
                id = next->id;
            }
        });
        benchmark::DoNotOptimize(found);
        state.SetIterationTime(s);
        keepBest(g_floor, s);
    }
}

BENCHMARK(BM_LightboxSteps)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHashSteps)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    books();
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("lightbox_step", g_ours, g_floor);
    benchmark::Shutdown();
    return 0;
}
