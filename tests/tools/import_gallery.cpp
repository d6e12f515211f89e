// The import screens over a window, for looking at them under Xvfb.
//   --review [--bulk] [--size WxH]   "Review Import" with 40 files in three
//                                     categories (bulk: three selected)
//   --actions | --choice              the Actions sheet / the import choice sheet
//   --create-section | --missing | --scan | --large | --tags | --empty-types
// --dark shows the dark theme.
#include "import/ImportIcons.h"
#include "import/actions/CreateSectionDialog.h"
#include "import/actions/LibraryActions.h"
#include "import/details/BookDetailsPanel.h"
#include "import/filelist/ImportFileListPanel.h"
#include "import/missing/MissingFileLocationsDialog.h"
#include "import/review/ImportReviewScreen.h"
#include "import/review/ImportReviewState.h"
#include "import/review/ReviewQuestions.h"
#include "import/scan/ScanProgressDialog.h"
#include "import/tags/BookTagsPanel.h"
#include "ui/ThemeManager.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace penmark;
using namespace penmark::import;

namespace {

// Builds path strings only, with nothing made on disk: 18 chapters, 12 poems and 10 essays, 40 in
// all. Each group has its own folder and its own extension (.docx, .md, .pdf).
QStringList fortyFiles() {
    QStringList files;
    const QString base = QStringLiteral("/home/writer/Documents/");
    // Chapter numbers are padded to two digits, so chapter 02 sorts before chapter 10 even as
    // plain text. The poems below are not padded, and "Sea Songs 10" comes before "Sea Songs 2" in
    // a plain text sort.
    for (int i = 1; i <= 18; ++i) files << base + QStringLiteral("Novels/The Long Road/Chapter %1.docx").arg(i, 2, 10, QChar('0'));
    for (int i = 1; i <= 12; ++i) files << base + QStringLiteral("Poems/Sea Songs %1.md").arg(i);
    const QStringList essays = {"On Walking", "A Field Guide to Doubt", "Letters Never Sent", "The Orchard",
                                "Notes on Craft", "Winter Light", "What the River Knew", "Small Hours",
                                "A Very Long Essay Title About Memory, Houses and the Places We Leave Behind",
                                "Index Cards"};
    for (const QString& e : essays) files << base + "Essays/" + e + ".pdf";
    return files;
}

} // namespace

// Shows a nearly empty window, then opens one screen over it. The switches are tried in a fixed
// order and the first that matches wins, so --review together with --tags shows only the review.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QStringList args = QApplication::arguments();
    ui::ThemeManager::instance().apply(args.contains("--dark") ? ThemeMode::dark : ThemeMode::light, 1.0);
    QSize size(1280, 800);
    if (const int i = int(args.indexOf("--size")); i >= 0 && i + 1 < args.size()) {
        // value() gives an empty string for a part that is not there, which toInt turns into 0, so
        // a size without an "x" does not read past the list.
        const QStringList wh = args.at(i + 1).split('x');
        size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
    }

    QWidget window;
    window.setObjectName(QStringLiteral("app_root"));
    window.setWindowTitle(QStringLiteral("Import screens"));
    window.resize(size);
    auto* column = new QVBoxLayout(&window);
    auto* hint = new QLabel(QStringLiteral("The library would be here."), &window);
    column->addWidget(hint, 0, Qt::AlignCenter);
    window.show();

    // The screens open once the event loop runs and the window is up, since the review takes its
    // geometry from the window. The captured locals live until exec returns, so references to them
    // hold.
    QTimer::singleShot(200, &window, [&] {
        if (args.contains("--review")) {
            // The review is a child of the window but not in its layout, so it gets its geometry
            // by hand.
            auto* review = new ImportReviewScreen(fortyFiles(), &window);
            review->setGeometry(window.rect());
            review->show();
            ImportReviewState* st = review->state();
            // The taps below pick files by their place in the displayed order, not in
            // fortyFiles(). The highest index used is 5, so the list needs at least six files.
            const QStringList order = st->displayOrder();
            // changeStatus and addTag below are given no path, so a file has to be tapped before
            // them. Title and summary name their file themselves.
            st->tap(order.at(1), order, false, false);
            st->setTitle(order.at(1), "Chapter 02 - The Crossing");
            st->setSummary(order.at(1), "Ada leaves the valley and meets the ferryman.");
            st->changeStatus("drafting");
            st->addTag("saga");
            st->addTag("first draft");
            st->toggleFile(order.at(5));
            if (args.contains("--bulk")) {
                // A tap on file 2, then one on file 4 with the third argument true, takes in the
                // range between them: 2, 3 and 4 are the three selected files of --bulk. The
                // status change after it is for that selection.
                st->tap(order.at(2), order, false, false);
                st->tap(order.at(4), order, true, false);
                st->changeStatus("editing");
            }
            // --progress, like --bulk and --empty-types, is looked at only inside the --review
            // branch and adds to it. The bar stands at 40 of 100 because nothing moves it on.
            if (args.contains("--progress")) {
                st->setImporting(true);
                st->setProgress("Writing to database...", 40, 100);
            }
            if (args.contains("--empty-types"))
                for (QPushButton* chip : review->typeChips()) chip->click();
        } else if (args.contains("--actions") || args.contains("--choice")) {
            // With --choice alone the third argument is false, which gives the choice sheet;
            // --actions makes it true and wins when both are given. --books sets the second
            // argument in either case.
            openLibraryActionsSheet(&window, args.contains("--books"), args.contains("--actions"), {});
        } else if (args.contains("--create-section")) {
            askSectionName(&window, {});
        } else if (args.contains("--missing")) {
            QList<ContentItem> items;
            for (int i = 1; i <= 3; ++i) {
                ContentItem item;
                item.id = QString::number(i);
                item.title = QStringLiteral("Moved Book %1").arg(i);
                item.docPath = QStringLiteral("/home/writer/Old Drive/Manuscripts/moved-book-%1.docx").arg(i);
                items << item;
            }
            // The callback reports success at once and touches no file. Item 2 is then skipped and
            // item 3 updated while item 1 is left alone, so the rows can be compared in different
            // states.
            auto* dialog = showMissingFileLocationsDialog(&window, items, [](const QString&, auto done) { done(true); });
            dialog->skip("2");
            dialog->update("3");
        } else if (args.contains("--scan")) {
            auto* scan = new ScanProgressDialog(&window, "Scanning", true);
            scan->update(12, 40);
        } else if (args.contains("--large")) {
            askLargeImport(&window, 501, {});
        } else if (args.contains("--tags")) {
            // The panel goes in at index 0, above the hint label. The same nine tags are passed
            // for both lists, and --editing sets the flag before them.
            auto* tags = new BookTagsPanel(&window);
            QStringList nine;
            for (const char* t : {"fantasy", "saga", "draft", "maps", "sea", "winter", "ferry", "valley", "letters"})
                nine << t;
            tags->setInputs({args.contains("--editing"), nine, nine});
            column->insertWidget(0, tags);
        }
    });
    return QApplication::exec();
}
