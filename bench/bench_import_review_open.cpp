// "Review Import" over 10,000 scanned files in 200 folders: from the call to
// its first painted frame, then one file-type chip turned off and the frame
// after it; against a plain QTreeView over a QStandardItemModel of the same
// grouped rows, shown, then rebuilt without that type and shown again.
#include "LibraryGenerator.h"

#include "import/filelist/ImportFileListPanel.h"
#include "import/review/ImportReviewScreen.h"
#include "import/review/ImportReviewState.h"
#include "ui/ThemeManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <map>

using namespace penmark;
using namespace penmark::bench;
using namespace penmark::import;

namespace {

// Filled in main before the benchmarks run and only read after that, so both sides work on the
// same 10,000 paths.
QStringList g_files;
double g_ours = 0, g_floor = 0;

// 50 files in each of 200 folders, three types, lower-cased as a scan gives them.
QStringList scannedFiles() {
    // The type follows i % 3, so the 50 files of a folder are 17 md, 17 docx and 16 pdf. Turning
    // pdf off therefore hides 3,200 of the 10,000 files.
    static const char* types[] = {"md", "docx", "pdf"};
    QStringList files;
    // Book numbers run on across folders: f = 3 and i = 4 give "folder 003/book 00154.docx". The
    // zero padding makes text order the same as number order.
    for (int f = 0; f < 200; ++f)
        for (int i = 0; i < 50; ++i)
            files << QStringLiteral("/home/writer/documents/library/folder %1/book %2.%3")
                         .arg(f, 3, 10, QChar('0'))
                         .arg(f * 50 + i, 5, 10, QChar('0'))
                         .arg(QString::fromLatin1(types[i % 3]));
    return files;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    // The filter runs before the widget handles the event, and the base class returns false, so
    // the widget still paints. A count alone thus means a paint has begun; untilPainted looks at
    // it only after processEvents has returned.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(o, e);
    }
};

// Runs the event loop until the count has passed `after`: with 0 it waits for the first paint,
// with the current count for one more. The ten-second limit ends the wait when no paint comes.
void untilPainted(const PaintCounter& counter, int after) {
    QElapsedTimer t;
    t.start();
    while (counter.paints <= after && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void BM_ReviewOpen(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        window.resize(1280, 800);
        ImportReviewScreen* screen = nullptr;
        // Made inside the timed part, because the viewport it watches exists only once the screen
        // does. The window owns the screen and is declared first, so the counter goes before the
        // widget it filters.
        std::unique_ptr<PaintCounter> painted;
        const double s = secondsOf([&] {
            screen = new ImportReviewScreen(g_files, &window);
            screen->setGeometry(window.rect());
            painted = std::make_unique<PaintCounter>(screen->fileList()->view()->viewport());
            window.show();
            untilPainted(*painted, 0);
            // Read before the click, so that a paint the click itself sets off is counted too.
            const int before = painted->paints;
            screen->typeChip("pdf")->click();
            untilPainted(*painted, before);
        });
        if (screen->state()->visibleFiles().size() >= g_files.size()) state.SkipWithError("the chip changed nothing");
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

void fillFloor(QStandardItemModel& model, const QStringList& files, const QString& skipType) {
    // The map hands the folders over in name order, while the files of a folder keep the order of
    // the list.
    std::map<QString, QList<QString>> byFolder;
    for (const QString& f : files) {
        if (!skipType.isEmpty() && f.endsWith('.' + skipType)) continue;
        // Field -2 is the one before the file name: ".../folder 003/book 00154.docx" goes under
        // "folder 003".
        byFolder[f.section('/', -2, -2)] << f;
    }
    for (const auto& [folder, list] : byFolder) {
        auto* category = new QStandardItem(folder);
        category->setCheckable(true);
        category->setCheckState(Qt::Checked);
        for (const QString& f : list) {
            auto* row = new QStandardItem(f.section('/', -1));
            row->setCheckable(true);
            row->setCheckState(Qt::Checked);
            category->appendRow(row);
        }
        // The category joins the model only when all its rows are in it, so the model takes one
        // insertion for each folder. From here on the model owns the category and, through it, the
        // rows.
        model.appendRow(category);
    }
}

void BM_PlainTree(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        window.resize(1280, 800);
        QStandardItemModel model;
        QTreeView* view = nullptr;
        std::unique_ptr<PaintCounter> painted;
        const double s = secondsOf([&] {
            fillFloor(model, g_files, {});
            view = new QTreeView(&window);
            view->setHeaderHidden(true);
            view->setGeometry(0, 0, 400, 800);
            view->setModel(&model);
            view->expandAll();
            painted = std::make_unique<PaintCounter>(view->viewport());
            window.show();
            untilPainted(*painted, 0);
            const int before = painted->paints;
            model.clear();
            fillFloor(model, g_files, QStringLiteral("pdf"));
            // The refilled categories are new items and start collapsed, so they need expanding
            // again.
            view->expandAll();
            untilPainted(*painted, before);
        });
        state.SetIterationTime(s);
        keepBest(g_floor, s);
        // The model is destroyed before the window that owns the view, so the view lets go of it
        // first.
        view->setModel(nullptr);
    }
}

BENCHMARK(BM_PlainTree)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReviewOpen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so this has to come before it. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    ui::ThemeManager::instance().apply(ThemeMode::light, 1.0);
    g_files = scannedFiles();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("import_review_open", g_ours, g_floor);
    benchmark::Shutdown();
    return 0;
}
