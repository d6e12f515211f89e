// A window with a content grid over 200 books of a generated library, to
// look at and use under Xvfb. --size WxH sets the window (1280x800),
// --select starts in selection mode with a few books selected, --dark shows
// the dark theme, --tooltips-off and --hide-extensions set those display
// preferences.
#include "HubFixture.h"
#include "app/hub/HubProviders.h"
#include "app/shell/OverlayHost.h"
#include "app/state/Providers.h"
#include "library/grid/ContentGrid.h"
#include "library/grid/SelectionBar.h"
#include "data/settings/Settings.h"
#include "ui/ThemeManager.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace penmark;
using namespace penmark::grid;
using namespace penmark::test;

namespace {

// Paints a 600 by 900 gradient cover with "Volume i+1" on it, saves it as a PNG in the given
// folder and returns the path that goes into the book's cover_path. The folder must exist already,
// as QImage::save creates none; main makes it first.
QString makeCover(const QString& folder, int i) {
    QImage image(600, 900, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 600, 900);
    // The hue moves 37 degrees a book and wraps at 360, so neighbours differ clearly: book 9 has
    // hue 333, book 10 has 370 % 360 = 10.
    g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 150, 200));
    g.setColorAt(1, QColor::fromHsv((i * 37 + 60) % 360, 200, 90));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    QFont f;
    f.setPixelSize(64);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect().adjusted(40, 200, -40, -200), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Volume %1").arg(i + 1));
    // Painting ends here so that save reads a finished image with no painter active on it.
    p.end();
    const QString path = folder + QStringLiteral("/cover_%1.png").arg(i);
    image.save(path);
    return path;
}

} // namespace

// Fills a generated library first, then builds the hub state over it, then the window. Each step
// reads what the one before left, so the order matters.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QStringList args = QApplication::arguments();
    QSize size(1280, 800);
    const qsizetype at = args.indexOf(QStringLiteral("--size"));
    if (at >= 0 && at + 1 < args.size()) {
        const QStringList wh = args[at + 1].split('x');
        if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    ui::ThemeManager::instance().apply(args.contains("--dark") ? ThemeMode::dark : ThemeMode::light, 1.0);

    HubLibrary lib;
    // The covers go in a folder beside the path the library reports.
    const QString covers = QFileInfo(lib.path()).absolutePath() + "/covers";
    QDir().mkpath(covers);
    static const char* titles[] = {"The Salt Road.docx", "Night Letters", "Dr. Who and the Marsh", "Chapter.final.txt",
                                   "A Winter Ledger", "Harbour Lights.pdf", "Small Hours", "The Long Field"};
    static const char* statuses[] = {"empty", "idea", "drafting", "editing", "publishing", "completed", "onHold"};
    lib.section("s", "Novels");
    // One transaction holds all 200 books and their links, so the database does not commit row by
    // row.
    lib.db().transaction([&] {
        for (int i = 0; i < 200; ++i) {
            // Padded to three digits, book-000 to book-199, so that text order and number order
            // agree.
            const QString id = QStringLiteral("book-%1").arg(i, 3, 10, QChar('0'));
            const QString title = i < 8 ? QString::fromUtf8(titles[i]) : QStringLiteral("Manuscript %1").arg(i + 1);
            // Every third book (i = 2, 5, 8 and so on, 66 of the 200) has no cover, so both kinds
            // of card are on show.
            const QString cover = i % 3 == 2 ? QString() : makeCover(covers, i);
            lib.db().execute("INSERT INTO content_metadatas (id, title, summary, tags, cover_path, status, added_at) "
                             "VALUES (?, ?, ?, ?, ?, ?, 0)",
                             {id, title, QStringLiteral("A story told in %1 parts about a town by the sea.").arg(i % 9 + 2),
                              QStringLiteral("[\"draft\",\"sea\"]"), cover.isEmpty() ? SqlValue() : SqlValue(cover),
                              QString::fromLatin1(statuses[i % 7])});
            lib.link("s", id, i);
        }
    });
    // Both preferences are written before the container exists, so whatever it reads from the
    // settings finds them there.
    if (args.contains("--tooltips-off")) upsertSettingRow(lib.db(), "show_tooltips", "false");
    if (args.contains("--hide-extensions")) upsertSettingRow(lib.db(), "hide_extensions", "true");

    state::Container c({state::overrideDatabase(lib.db())});
    // The event loop does not run yet, so events are pumped by hand until the hub reports that it
    // has loaded. Only then is the section asked for.
    ContentHubNotifier& hub = c.read(state::contentHubProvider);
    while (hub.loadStatus() != ContentHubNotifier::LoadStatus::loaded) QCoreApplication::processEvents();
    hub.loadSection("s");

    QWidget window;
    window.setWindowTitle(QStringLiteral("Content grid"));
    window.resize(size);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    // Grid and selection bar are given the same holder, which is how they share one selection.
    SelectionHolder holder;
    auto* grid = new ContentGrid(c, holder, &window);
    column->addWidget(grid);
    // Floating content goes above the page, as on the main window.
    new shell::OverlayHost(&window);
    // The host keeps the order a drop gives until the hub publishes again.
    QList<ContentItem> order = sectionItems(hub.state(), "s");
    // Everything is captured by reference, so each call reads the hub and the settings as they are
    // then. The items come from the local order, not from the hub, or a drop would jump back on
    // the next update.
    const auto inputs = [&] {
        const ContentHubState& s = hub.state();
        ContentGridInputs in;
        in.scopeId = "s";
        in.items = order;
        in.orderedSectionIds = s.orderedSections;
        in.sectionTitles = s.sectionTitles;
        in.sectionPageMapping = s.sectionPageMapping;
        in.sectionColors = s.sectionColors;
        in.cardSize = c.read(state::bookCardSizeProvider).value();
        in.insets = QMargins(16, 16, 16, 16);
        return in;
    };
    grid->updateContentGrid(inputs());
    // A publish from the hub replaces the local order, and must do so before inputs() reads it.
    QObject::connect(&hub, &state::HolderBase::changed, grid, [&] {
        order = sectionItems(hub.state(), "s");
        grid->updateContentGrid(inputs());
    });
    // The move context is passed as a function, so the sections are read when it is called and not
    // at set-up.
    grid->setBookActions(libraryBookActions(c, grid, [&] {
        const ContentHubState& s = hub.state();
        return MoveContext{s.orderedSections, s.sectionTitles, s.sectionPageMapping, {}};
    }));
    grid->setLightboxOpener([](const LightboxView& v) { qInfo("open %s", qPrintable(v.item.title)); });
    // The second index is the place after the move: moving 0 to 2 in A, B, C gives B, C, A.
    grid->onReorder = [&](int from, int to) {
        order.move(from, to);
        grid->updateContentGrid(inputs());
    };
    SelectionBar bar(&holder, [grid] { return grid; }, [grid] { return int(grid->inputs().items.size()); },
                     SelectionBar::Actions{[] {}, [] {}, [] {}});
    window.show();
    if (args.contains("--select"))
        QTimer::singleShot(300, grid, [grid] {
            // Book 2 has no cover while 0, 3 and 7 have one, so the selection shows on both kinds
            // of card.
            for (int i : {0, 2, 3, 7}) grid->selection()->longPress(grid->model()->itemAt(i).id);
        });
    return app.exec();
}
