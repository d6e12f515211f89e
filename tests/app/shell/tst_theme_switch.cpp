// A change of theme mode or font scale at run time restyles every shown and
// kept page at once: Home, the Book Hub with a section open, its page
// overview and its empty library, the import review.

#include "app/shell/NavigationSidebar.h"
#include "app/shell/ShellPages.h"
#include "hub/EmptyLibraryPanel.h"
#include "hub/PageNavigationBar.h"
#include "hub/SectionCell.h"
#include "import/review/ImportReviewScreen.h"
#include "library/bookhub/BookHubRig.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/QuickActionCard.h"

#include <QLabel>
#include <QtTest>

using namespace penmark;
using namespace penmark::test;

namespace {

// What a sample widget shows, against what the theme in force says.
struct Sample {
    // Keys the snapshots as well as naming a failure, so it must be unique in the list: a second
    // sample of the same name would replace the first one's entry in the hash.
    QString name;
    // Null when a lookup by object name found nothing, and turns null by itself if a theme switch
    // destroys the widget.
    QPointer<QWidget> widget;
    ui::ColorRole text;             // its text colour
    QString style;                  // its text style; empty: not checked
    // Its background, read off the grabbed pixels; none: not checked.
    QColor ui::ColorScheme::*background = nullptr;
    // Where the background is read: clear of borders, corners and text;
    // none: near the bottom right corner.
    std::optional<QPoint> at = {};
};

// Grabs the widget as it paints itself now and reads one pixel. Points are in widget coordinates
// while the image is in device pixels, hence the ratio: for a widget of 240 x 600 the default
// point is (237, 597), read at (474, 1194) on a screen of ratio 2.
QColor backgroundOf(const Sample& s) {
    const QImage img = s.widget->grab().toImage();
    const double dpr = img.devicePixelRatio();
    const QPoint at = s.at.value_or(QPoint(s.widget->width() - 3, s.widget->height() - 3));
    return img.pixelColor(int(at.x() * dpr), int(at.y() * dpr));
}

} // namespace

// Builds the pages once, then walks them through four states: light, dark, light with larger text,
// light again. The theme manager is one shared instance, so the test begins from a state it sets
// itself and ends in that same state.
class ThemeSwitchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    // The widgets are all made before the first switch and none is made after it, so a page that
    // reads the theme only while it is being built fails at the dark step.
    void everyPageFollowsTheThemeAndTheFontScale() {
        QWidget home;
        auto* title = new shell::TitlePage(QStringLiteral("Home"), &home);
        home.resize(800, 600);
        title->resize(800, 600);
        home.show();

        // The rows go into the rig's library before start(), so that the hub finds a section with
        // three books when it opens.
        BookHubRig hub;
        hub.lib.page(kDefaultPageId, 0);
        hub.lib.section("s", "Novels", 0);
        for (int i = 0; i < 3; ++i) {
            hub.lib.book(QStringLiteral("b%1").arg(i), {});
            hub.lib.link("s", QStringLiteral("b%1").arg(i), i);
        }
        hub.start({1280, 800});
        hub.screen->openSection("s");
        // Held weakly on purpose: the last check of the test asks whether this very view outlived
        // the switches.
        QPointer<library::SectionDetailView> detail = hub.screen->detailView();
        QVERIFY(detail);
        // Waits until the books are on show. The view's loading text is sampled further down all
        // the same, since a part that is not the current one must follow the theme too.
        QTRY_COMPARE(detail->shows(), library::SectionDetailView::Shows::grid);

        // The same hub on its page overview, and one over an empty library.
        BookHubRig overview;
        overview.lib.page(kDefaultPageId, 0);
        overview.lib.section("s", "Novels", 0);
        overview.lib.book("b0", {});
        overview.lib.link("s", "b0", 0);
        overview.start({1280, 800});
        overview.settle();
        hub::PageNavigationBar* bar = overview.overview()->pageBar();
        QTRY_VERIFY(bar->hasPages());
        auto* strip = bar->findChild<QWidget*>("page_strip");
        QVERIFY(strip && strip->isVisible());
        // The cards are painted on the viewport, so that is the widget grabbed, and the card point
        // below is read in its coordinates.
        QWidget* cards = overview.grid()->viewport();
        // Inside the first card's title row, above its title's line.
        const QPoint cardPoint = overview.grid()->cellRect(0).topLeft() + QPoint(200, 5);

        BookHubRig empty;
        empty.start({1280, 800});
        hub::EmptyLibraryPanel* emptyPanel = empty.screen->emptyLibraryPanel();
        QTRY_VERIFY(emptyPanel->isVisible());
        // value(0) yields null for an empty list where an index would assert, so a missing card
        // fails at the next line with a plain message.
        ui::QuickActionCard* card = emptyPanel->importCards().value(0);
        QVERIFY(card);

        import::ImportReviewScreen review({QStringLiteral("/tmp/a.md"), QStringLiteral("/tmp/b.docx")});
        review.resize(1100, 700);
        review.show();
        QVERIFY(QTest::qWaitForWindowExposed(&review));

        shell::NavigationSidebar sidebar;
        sidebar.setDestinations(shell::shellDestinations());
        sidebar.setCurrent(Destination::home);
        // Labels taller than the icons, so that their text size sets the height.
        sidebar.setItemStyle(16, shell::LabelStyle{20, 600});
        sidebar.resize(240, 600);
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        shell::SidebarNavItem* current = sidebar.itemFor(Destination::home);
        shell::SidebarNavItem* other = sidebar.itemFor(Destination::bookHub);
        QVERIFY(current && other);
        // The entries paint themselves: the current one's fill, the other's
        // clear background, and their height from the label's text size.
        auto entryFill = [](shell::SidebarNavItem* item) {
            // The offsets here are counted in image pixels, without the ratio backgroundOf() uses:
            // at ratio 2, 8 pixels are 4 widget units from the right edge. Half the height needs
            // no conversion.
            const QImage img = item->grab().toImage();
            return img.pixelColor(img.width() - 8, img.height() / 2);
        };

        using ui::ColorRole;
        // A sample without a style leaves the font unchecked, one without a background member
        // leaves the pixels unchecked. The points taken from a widget's size are worked out once,
        // at scale 1.0, and serve the larger scale too, so they must keep some distance from text
        // and edges.
        const QList<Sample> samples{
            {"home title", home.findChild<QLabel*>("page_title"), ColorRole::onSurface, "headlineMedium"},
            {"section title", detail->findChild<QLabel*>("section_title"), ColorRole::onSurface, "headlineSmall"},
            {"section loading text", detail->findChild<QLabel*>("section_loading_text"), ColorRole::secondary, "bodyMedium"},
            {"review title", review.findChild<QLabel*>("import_review_title"), ColorRole::onSurface, "titleLarge"},
            {"file list title", review.findChild<QLabel*>("import_file_list_title"), ColorRole::onSurface,
             "titleMedium"},
            {"book details title field", review.findChild<QWidget*>("book_details_title"), ColorRole::onSurface,
             "bodyLarge"},
            {"book details heading", review.findChild<QLabel*>("book_details_heading"), ColorRole::onSurface,
             "titleLarge"},
            {"book details no tags", review.findChild<QLabel*>("book_details_no_tags"),
             ColorRole::onSurfaceVariant, "bodyMedium"},
            {"file list", review.findChild<QWidget*>("import_file_list_panel"), ColorRole::onSurface, {}, &ui::ColorScheme::surface},
            {"sidebar title", sidebar.findChild<QLabel*>("sidebar_title"), ColorRole::onSurface, "titleLarge"},
            {"review screen", &review, ColorRole::onSurface, {}, &ui::ColorScheme::surface},
            {"review bottom bar", review.findChild<QWidget*>("import_review_bottom_bar"), ColorRole::onSurface, {},
             &ui::ColorScheme::surface},
            {"book hub", hub.screen, ColorRole::onSurface, {}, &ui::ColorScheme::surface},
            {"page strip", strip, ColorRole::onSurface, {}, &ui::ColorScheme::surface, QPoint(5, strip->height() / 2)},
            {"section cards", cards, ColorRole::onSurface, {}, &ui::ColorScheme::surfaceContainerLow, cardPoint},
            {"import card", card, ColorRole::onSurface, {}, &ui::ColorScheme::surfaceContainerLow,
             QPoint(card->width() - 8, card->height() / 2)},
            {"import card title", card->findChild<QLabel*>("quick_action_title"), ColorRole::onSurface, "titleMedium"},
            {"import card subtitle", card->findChild<QLabel*>("quick_action_description"), ColorRole::onSurfaceVariant,
             "bodyMedium"},
            {"tips title", emptyPanel->findChild<QLabel*>("quick_tips_title"), ColorRole::onSurface, "titleSmall"},
        };
        // Must come before the first check, which uses the widgets without asking; here a renamed
        // object is reported by its sample name.
        for (const Sample& s : samples) QVERIFY2(s.widget, qPrintable(s.name));

        QHash<QString, QPair<QColor, int>> before;
        // Compares each sample with the theme in force at the time of the call, so it must run
        // after apply(). The test macros leave with a plain return, so the lambda can have no
        // result.
        auto check = [&](const char* step) {
            const ui::AppTheme& t = ui::currentTheme();
            for (const Sample& s : samples) {
                const QString what = QStringLiteral("%1 (%2)").arg(s.name, QLatin1String(step));
                // Asks the widget for its own foreground role, as not every widget draws its text
                // with the same one. The colour gets up to two seconds to arrive; the font and the
                // pixels are then read at once.
                QTRY_COMPARE_WITH_TIMEOUT(s.widget->palette().color(s.widget->foregroundRole()), t.color(s.text),
                                          2000);
                // Scaled sizes can be fractions while a font's pixel size is whole, hence the
                // rounding.
                if (!s.style.isEmpty())
                    QVERIFY2(s.widget->font().pixelSize() == std::lround(t.textStyle(s.style).size),
                             qPrintable(what + ": " + QString::number(s.widget->font().pixelSize())));
                if (s.background)
                    QVERIFY2(backgroundOf(s) == t.colors.*s.background,
                             qPrintable(what + ": " + backgroundOf(s).name()));
            }
            QCOMPARE(entryFill(current), t.colors.primary);
            QCOMPARE(entryFill(other), t.colors.surface);
            // The section cards paint their title in the card title style.
            QCOMPARE(hub::sectionTitleFont(cards->font()).pixelSize(), int(std::lround(t.text.cardTitle.size)));
        };
        // Only text colour and size are kept, by sample name; backgrounds are left to check().
        auto snapshot = [&] {
            QHash<QString, QPair<QColor, int>> out;
            for (const Sample& s : samples)
                out.insert(s.name, {s.widget->palette().color(s.widget->foregroundRole()), s.widget->font().pixelSize()});
            return out;
        };
        check("light");
        before = snapshot();
        const int entryHeight = current->sizeHint().height();

        ui::ThemeManager::instance().apply(ThemeMode::dark, 1.0);
        QVERIFY(ui::currentTheme().isDark());
        check("dark");
        // check() alone would also pass if both modes had the same colours. The scale is still 1.0
        // here, so the difference has to come from the colours.
        QVERIFY(snapshot() != before);

        // Mode and scale change in a single call, so both must reach the widgets from one switch.
        ui::ThemeManager::instance().apply(ThemeMode::light, 1.15);
        check("light at 1.15");
        const int homeSize = home.findChild<QLabel*>("page_title")->font().pixelSize();
        // Written as a number rather than read from the theme, so a theme that ignores the scale
        // is caught: 28 * 1.15 = 32.2, which rounds to 32.
        QCOMPARE(homeSize, int(std::lround(28 * 1.15)));
        QTRY_VERIFY(current->sizeHint().height() > entryHeight);

        ui::ThemeManager::instance().apply(ThemeMode::light, 1.0);
        check("light again");
        // Going back must give the first values exactly. A widget that scaled its present size
        // instead of the base size would drift and fail here.
        QCOMPARE(snapshot(), before);
        QCOMPARE(current->sizeHint().height(), entryHeight);
        // The section view is still the same object: a switch restyles the open page and does not
        // rebuild it.
        QVERIFY(detail);
    }
};

QTEST_MAIN(ThemeSwitchTest)
#include "tst_theme_switch.moc"
