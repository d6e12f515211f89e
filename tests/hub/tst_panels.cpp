// The Book Hub's panels on real widgets: what a section card shows, the
// status pie and its legend, the delete-section and section-status dialogs,
// the missing-files banner, the page bar and the empty library panel.
#include "HubFixture.h"
#include "KeyboardReach.h"
#include "Presented.h"
#include "app/hub/HubProviders.h"
#include "app/state/Providers.h"
#include "hub/DeleteSectionDialog.h"
#include "hub/EmptyLibraryPanel.h"
#include "hub/HubPanels.h"
#include "hub/MissingFilesBanner.h"
#include "hub/PageNavigationBar.h"
#include "hub/SectionCell.h"
#include "hub/SectionStatusDialog.h"
#include "hub/SectionTitleEditor.h"
#include "app/notices/Notices.h"
#include "hub/StatusChart.h"
#include "hub/StatusPie.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/QuickActionCard.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QSignalSpy>
#include <QPainter>
#include <QtTest>
#include <numbers>

using namespace penmark;
using namespace penmark::hub;
using namespace penmark::test;

// Test columns travel through QVariant, so the std::optional types used as columns below are
// declared as metatypes. The macro specialises a Qt template and therefore has to stand at global
// scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QColor>)

namespace {

// Builds a section from its id and counts. The title is the same for whichever id is passed, so a
// test that sees another title knows the id decided it. The status is not set here; cardFigures
// assigns its own.
SectionData section(const QString& id, qint64 books = 0, qint64 words = 0) {
    SectionData s;
    s.id = id;
    s.title = "my first BOOK";
    s.bookCount = books;
    s.totalWordCount = words;
    return s;
}

// Flattens a row to "label percent colour", so a whole legend compares as one string list and a
// failure prints readable text. QColor::name() gives lower-case #rrggbb without alpha, which is
// why the expected strings are in lower case.
QStringList describe(const QList<LegendRow>& rows) {
    QStringList out;
    for (const LegendRow& r : rows) out << r.label + ' ' + r.percent + ' ' + r.color.name();
    return out;
}

} // namespace

class PanelsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other tests, so the widgets they build find the light
    // theme already applied to the shared ThemeManager.
    void initTestCase() { ui::ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    // The rows fix the order of choice: a status with a colour of its own comes first, then a
    // well-formed chosen colour, then nothing. An empty optional in the last column means the
    // header gets no colour at all.
    void headerColour_data() {
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<std::optional<QString>>("color");
        QTest::addColumn<std::optional<QColor>>("expected");
        QTest::newRow("a status wins over the chosen colour")
            << std::optional<QString>("completed") << std::optional<QString>("#123456")
            << std::optional<QColor>(QColor("#4CAF50"));
        // The header looks its status up without regard to case. statusDotColour, tested further
        // down, does not, so the two lookups can't be swapped for one another.
        QTest::newRow("the status in another case") << std::optional<QString>("ONHOLD") << std::optional<QString>()
                                                    << std::optional<QColor>(QColor("#F44336"));
        QTest::newRow("the column's default status gives way to the colour")
            << std::optional<QString>("active") << std::optional<QString>("#1A2B3C")
            << std::optional<QColor>(QColor("#1A2B3C"));
        // Eight digits are read with alpha first: 80 is the alpha and 1A2B3C the colour. The
        // expected value uses fromRgba because constructing a QColor from the bare number would
        // ignore the alpha and make it opaque.
        QTest::newRow("no status is no status colour")
            << std::optional<QString>("empty") << std::optional<QString>("#801A2B3C")
            << std::optional<QColor>(QColor::fromRgba(0x801A2B3C));
        // QColor itself accepts the short form #FFF, so the refusal has to come from
        // sectionHeaderColor's own check of the text and not from QColor's parser.
        QTest::newRow("three digits are no colour")
            << std::optional<QString>() << std::optional<QString>("#FFF") << std::optional<QColor>();
        QTest::newRow("a letter beyond F") << std::optional<QString>() << std::optional<QString>("#GG0000")
                                           << std::optional<QColor>();
        QTest::newRow("nothing") << std::optional<QString>() << std::optional<QString>() << std::optional<QColor>();
    }
    void headerColour() {
        QFETCH(std::optional<QString>, status);
        QFETCH(std::optional<QString>, color);
        QFETCH(std::optional<QColor>, expected);
        QCOMPARE(sectionHeaderColor(status, color), expected);
    }

    // The figures come in a fixed order: books, words, status. The label is singular for exactly
    // one book, so zero reads "Books 0". Word counts below a thousand stay whole, 1500 becomes
    // 1.5K and 2500000 becomes 2.5M.
    void cardFigures_data() {
        QTest::addColumn<qint64>("books");
        QTest::addColumn<qint64>("words");
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<QStringList>("figures");
        QTest::newRow("one book") << qint64(1) << qint64(999) << std::optional<QString>()
                                  << QStringList{"Book 1", "Words 999", "Status No Status"};
        QTest::newRow("two books") << qint64(2) << qint64(1500) << std::optional<QString>("onHold")
                                   << QStringList{"Books 2", "Words 1.5K", "Status On Hold"};
        // "active" is the column's default and not something a user picked, so the card shows it
        // as "No Status", the same text as for a missing status.
        QTest::newRow("none") << qint64(0) << qint64(2500000) << std::optional<QString>("active")
                              << QStringList{"Books 0", "Words 2.5M", "Status No Status"};
    }
    void cardFigures() {
        QFETCH(qint64, books);
        QFETCH(qint64, words);
        QFETCH(std::optional<QString>, status);
        QFETCH(QStringList, figures);
        SectionData s = section("s", books, words);
        s.status = status;
        QStringList shown;
        for (const FigureText& f : sectionFigures(s)) shown << f.label + ' ' + f.value;
        QCOMPARE(shown, figures);
        // Index 2 is the status figure. The hit test in cardTitleMenuAndCheckBox relies on the
        // same position in the geometry's figures, so a new order must change both.
        QVERIFY(sectionFigures(s)[2].compact);
    }

    void cardTitleMenuAndCheckBox() {
        // The rest of a word is lowered as well as its first letter raised: "BOOK" becomes "Book".
        QCOMPARE(titleCase("my first BOOK"), QString("My First Book"));
        // Runs of spaces survive, so an implementation that splits on white space and joins with
        // one space would fail here.
        QCOMPARE(titleCase("two  spaces"), QString("Two  Spaces"));
        // The id decides here: the stored title is still "my first BOOK", yet the card says
        // "Ungrouped".
        QCOMPARE(sectionCardTitle(section("__ungrouped__default-page")), QString("Ungrouped"));

        const QRectF cell(0, 0, 380, 330);
        // The two inputs differ in nothing but the section's id, so the different answers below
        // come from the id alone. The second id ends in p2 to show that the rule covers the
        // ungrouped section of any page, not just the default one.
        SectionCardInput named{section("s"), false, false, false, false, true};
        SectionCardInput ungrouped{section("__ungrouped__p2"), false, false, false, false, true};
        // Taking the hit points from the centres of the computed rectangles keeps pixel positions
        // out of the test. The cell must be the same one that is passed to sectionCardPartAt, or
        // the points would not match the parts.
        const SectionCardGeometry g = sectionCardGeometry(cell, false);
        QVERIFY(cardOffersMenu(named));
        QCOMPARE(sectionCardPartAt(cell, named, g.menuButton.center()), SectionCardPart::menuButton);
        // The ungrouped card has no menu button, and its status is not
        // offered: it has no row to keep one in.
        QVERIFY(!cardOffersMenu(ungrouped));
        QVERIFY(sectionCardPartAt(cell, ungrouped, g.menuButton.center()) != SectionCardPart::menuButton);
        QVERIFY(!cardOffersStatus(ungrouped) && cardOffersStatus(named));
        QCOMPARE(sectionCardPartAt(cell, named, g.figures[2].center()), SectionCardPart::statusFigure);

        // In selection mode the check box takes the corner and the menu goes.
        SectionCardInput selecting = named;
        selecting.selectionMode = true;
        // The same point is tried with selection mode off and then on, so the mode is what turns
        // the corner into a check box.
        QVERIFY(sectionCardPartAt(cell, named, g.checkbox.center()) != SectionCardPart::checkbox);
        QCOMPARE(sectionCardPartAt(cell, selecting, g.checkbox.center()), SectionCardPart::checkbox);
        QVERIFY(!cardOffersMenu(selecting));
    }

    // The typed text is trimmed before it is judged. Blank text or the exact current title is no
    // change, a title held by another section is a duplicate, and the rest is a rename. Unless it
    // is a rename, the outcome carries the current title.
    void titleEdits_data() {
        QTest::addColumn<QString>("typed");
        // The kind travels as an int, which needs no metatype of its own; titleEdits casts it back
        // before comparing.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("trimmed") << "  New Name  " << int(TitleEdit::Kind::rename) << "New Name";
        QTest::newRow("blank") << "   " << int(TitleEdit::Kind::unchanged) << "Drafts";
        QTest::newRow("the same") << "Drafts" << int(TitleEdit::Kind::unchanged) << "Drafts";
        // The section's own entry must be left out of the duplicate check. Comparing "DRAFTS"
        // without case against every title would find "Drafts" and refuse a plain change of
        // capitals.
        QTest::newRow("its own in another case") << "DRAFTS" << int(TitleEdit::Kind::rename) << "DRAFTS";
        QTest::newRow("another's in another case") << "poems" << int(TitleEdit::Kind::duplicate) << "Drafts";
    }
    void titleEdits() {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, title);
        // The map includes the edited section "d" itself, as the callers' maps do, so
        // titleEditOutcome needs the id to tell its own title from another's.
        const TextMap titles = {{"d", "Drafts"}, {"p", "Poems"}};
        QCOMPARE(titleEditOutcome("d", typed, "Drafts", titles), (TitleEdit{TitleEdit::Kind(kind), title}));
    }

    void titleEditor() {
        // Stands in for the real notices: messages are collected in place of being shown, and a
        // confirmation is answered with no at once, so no dialog can hold up the test.
        struct Warnings : NoticePresenter {
            QStringList seen;
            void notice(QWidget*, const QString& m, const QString&, NoticeKind) override { seen << m; }
            void confirm(QWidget*, const QString&, const QString&, const QString&, std::function<void(bool)> answered) override {
                answered(false);
            }
        } warnings;
        setNoticePresenter(&warnings);
        QWidget host;
        // The host is the parent and deletes the editor with itself, so the test must not delete
        // it.
        auto* editor = new SectionTitleEditor("d", "my drafts", false, &host);
        host.resize(400, 60);
        host.show();
        QCOMPARE(editor->shownTitle(), QString("My Drafts"));
        QVERIFY(!editor->offersEditing()); // nothing to rename with yet
        QStringList renamed;
        // Editing is offered once a rename callback is set. The second function supplies the
        // titles to check duplicates against, and the first records what a successful save passes
        // on.
        editor->setRename([&](const QString& id, const QString& t) { renamed << id + '=' + t; },
                          [] { return TextMap{{"d", "my drafts"}, {"p", "Poems"}}; });
        // isVisible() is true only if the ancestors are visible too, which is why the host was
        // shown before this check.
        QVERIFY(editor->editButton()->isVisible());
        editor->setSelectionMode(true);
        QVERIFY(!editor->editButton()->isVisible());
        editor->setSelectionMode(false);

        editor->editButton()->click();
        QVERIFY(editor->isEditing() && editor->field()->isVisible());
        // Focus can arrive through the event loop after the click, so it is waited for and not
        // checked straight away.
        QTRY_VERIFY(editor->field()->hasFocus());
        // The label shows "My Drafts" but the field holds the stored "my drafts", so saving
        // without typing can't write the display capitals back. The text is selected whole, so
        // typing replaces it.
        QCOMPARE(editor->field()->selectedText(), QString("my drafts"));
        QCOMPARE(editor->field()->maxLength(), 200);
        editor->field()->setText("  Sketches ");
        QTest::keyClick(editor->field(), Qt::Key_Return);
        QVERIFY(!editor->isEditing());
        QCOMPARE(renamed, QStringList({"d=Sketches"}));

        editor->startEditing();
        // "POEMS" matches the other section's "Poems" without regard to case. The save ends in one
        // warning, and the list of renames keeps its single entry.
        editor->field()->setText("POEMS");
        editor->saveButton()->click();
        QCOMPARE(warnings.seen, QStringList({kDuplicateTitleWarning}));
        QCOMPARE(renamed.size(), 1);
        editor->startEditing();
        editor->field()->setText("Other");
        editor->cancelButton()->click();
        QVERIFY(!editor->isEditing());
        // Cancel restores the title the editor was built with. The earlier save to "Sketches"
        // reached the callback but did not change the editor's own title; that is left to the
        // callback's owner.
        QCOMPARE(editor->field()->text(), QString("my drafts"));
        QCOMPARE(renamed.size(), 1);

        // A rename callback alone is not enough: with an ungrouped id the editor ignores the given
        // title and offers no editing, even after setRename.
        SectionTitleEditor ungrouped("__ungrouped__default-page", "whatever", false);
        ungrouped.setRename([&](const QString&, const QString&) {}, [] { return TextMap(); });
        QCOMPARE(ungrouped.shownTitle(), QString("Ungrouped"));
        QVERIFY(!ungrouped.offersEditing());
        // The presenter was set to the address of a local object, so it is taken out again before
        // that object goes out of scope.
        setNoticePresenter(nullptr);
    }

    void pieWedgesFromTheTop() {
        // With a total of 4, one idea takes a quarter turn and two drafts a half. The remaining 4
        // - 1 - 2 = 1 makes the grey wedge, another quarter. The 5 under "empty" plays no part:
        // the remainder comes from the total, not from that count.
        const StatusCounts counts{{WritingStatus::idea, 1}, {WritingStatus::drafting, 2}, {WritingStatus::empty, 5}};
        constexpr double pi = std::numbers::pi;
        QList<PieWedge> w = statusPieWedges(counts, 4);
        QCOMPARE(w.size(), 3);
        QCOMPARE(w[0].color, QColor(158, 158, 158));
        // Angles start at three o'clock, so minus a quarter turn puts the first wedge's edge at
        // the top.
        QCOMPARE(w[0].startRadians, -pi / 2);
        QCOMPARE(w[0].sweepRadians, pi / 2);
        QCOMPARE(w[1].color, QColor(33, 150, 243));
        QCOMPARE(w[1].sweepRadians, pi);
        QCOMPARE(w[2].color, kNoStatusGrey);
        QCOMPARE(w[2].sweepRadians, pi / 2);
        w = statusPieWedges(counts, 3);
        QCOMPARE(w.size(), 2); // no remainder: the empty count makes none of its own
        // A status with a count of zero makes no wedge. The single wedge here is the remainder of
        // 3 - 0 = 3.
        QVERIFY(statusPieWedges({{WritingStatus::idea, 0}}, 3).size() == 1); // only the remainder
        // A total of zero gives an empty list, before any share is worked out by dividing by it.
        QVERIFY(statusPieWedges(counts, 0).isEmpty());

        // Counts are held by value: a changed copy repaints, the same does not.
        StatusPie pie;
        StatusCounts live = counts;
        QVERIFY(pie.setCounts(live, 4));
        QVERIFY(!pie.setCounts(live, 4));
        live[WritingStatus::idea] = 2;
        QVERIFY(pie.setCounts(live, 4));
        // The counts are the same as in the call before; a new total by itself changes each share
        // and must also report a change.
        QVERIFY(pie.setCounts(live, 5));
        // The pie now holds 2 ideas of 5, so the first wedge sweeps two fifths of a full turn.
        QCOMPARE(pie.wedges().first().sweepRadians, 2.0 / 5 * 2 * pi);
    }

    // A pie of one status is one whole disc: no light line runs from the top
    // to the centre, where a wedge's sides would be.
    void aWholePieHasNoSeam() {
        QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            // The block ends the painter before the image is read, so all drawing has reached the
            // pixels by then.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            paintStatusPie(p, QRectF(0, 0, 200, 200), {{WritingStatus::drafting, 3}}, 3);
        }
        // Above the centre, the column where the seam would be against the
        // columns a few pixels either side.
        int lighter = 0;
        // Column 100 is the middle of the 200-pixel square. The rows begin well below the top edge
        // and stop short of the centre at 100, so neither the rim nor the middle affects the
        // result.
        for (int y = 40; y < 90; ++y) {
            const int mid = qGray(img.pixel(100, y));
            // The lighter of the two neighbours is the reference, and a margin of 8 grey levels
            // lets small rendering differences pass. A row counts only if the middle is clearly
            // lighter than both sides.
            const int side = std::max(qGray(img.pixel(96, y)), qGray(img.pixel(104, y)));
            if (mid > side + 8) ++lighter;
        }
        QCOMPARE(lighter, 0);
    }

    void legendRows() {
        const StatusCounts counts{{WritingStatus::idea, 1}, {WritingStatus::drafting, 2}};
        // Of a total of 4, the counts 1 and 2 give 25% and 50%. The missing 1 becomes the "No
        // Status" row, just as it becomes the grey wedge in the pie.
        QCOMPARE(describe(statusLegendRows(counts, 4)),
                 QStringList({"Idea 25% #9e9e9e", "Drafting 50% #2196f3", "No Status 25% #bdbdbd"}));
        // Percentages are rounded to whole numbers: 1 of 3 gives 33 and 2 of 3 gives 67. Nothing
        // is left over, so there is no "No Status" row.
        QCOMPARE(describe(statusLegendRows(counts, 3)), QStringList({"Idea 33% #9e9e9e", "Drafting 67% #2196f3"}));
        QVERIFY(statusLegendRows(counts, 0).isEmpty());
        // The dots take the wedges' colours.
        const QList<PieWedge> wedges = statusPieWedges(counts, 4);
        const QList<LegendRow> rows = statusLegendRows(counts, 4);
        // Rows and wedges are paired by index, so both functions must list the statuses in the
        // same order and put the remainder last.
        for (int i = 0; i < rows.size(); ++i) QCOMPARE(rows[i].color, wedges[i].color);
        StatusChart chart;
        chart.setCounts(counts, 4);
        QCOMPARE(chart.legendRows(), rows);
    }

    // The title depends on the number of sections and the body on the number of books. Without
    // books there is nothing to choose between, so a single delete button replaces the two.
    void deleteDialogTexts_data() {
        QTest::addColumn<int>("sections");
        QTest::addColumn<qint64>("books");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("empty") << 1 << qint64(0) << "Delete section?" << "This section is empty."
                               << QStringList{"Delete Section", "Cancel"};
        QTest::newRow("one book") << 1 << qint64(1) << "Delete section?" << "This section contains 1 book."
                                  << QStringList{"Delete Section + Books", "Delete Section Only", "Cancel"};
        QTest::newRow("three with five") << 3 << qint64(5) << "Delete 3 sections?" << "This section contains 5 books."
                                         << QStringList{"Delete Section + Books", "Delete Section Only", "Cancel"};
    }
    void deleteDialogTexts() {
        QFETCH(int, sections);
        QFETCH(qint64, books);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QStringList, buttons);
        QWidget screen;
        screen.resize(1200, 800);
        screen.show();
        // An empty optional means no answer yet, which keeps it apart from an answer of cancel.
        std::optional<SectionDeleteChoice> answer;
        askDeleteSection(&screen, sections, books, [&](SectionDeleteChoice c) { answer = c; });
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), title);
        QCOMPARE(presented()->findChild<QLabel*>("delete_section_body")->text(), body);
        auto* question = presented()->findChild<QLabel*>("delete_section_question");
        // The question is shown only when there are books to decide about; for an empty section
        // the label must not exist at all.
        QCOMPARE(question != nullptr, books > 0);
        if (question) QCOMPARE(question->text(), QString("What would you like to do?"));
        QStringList shown;
        // Buttons with other texts are passed over, but the expected ones must all be there and in
        // this order.
        for (QAbstractButton* b : presented()->findChildren<QAbstractButton*>())
            if (buttons.contains(b->text())) shown << b->text();
        QCOMPARE(shown, buttons);
        // The first button gives the same answer in all the rows: "Delete Section" on an empty
        // section also reports deleteSectionAndBooks, so callers need no extra case for it.
        presentedButton(buttons.first())->click();
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, SectionDeleteChoice::deleteSectionAndBooks);

        // Dismissed is cancel; no sections ask nothing.
        answer.reset();
        askDeleteSection(&screen, sections, books, [&](SectionDeleteChoice c) { answer = c; });
        QTRY_VERIFY(presented());
        presentedButton("Cancel")->click();
        QTRY_COMPARE(answer, std::optional(SectionDeleteChoice::cancel));
        answer.reset();
        // With zero sections the callback still has to run, or a caller waiting for the answer
        // would never go on. It is waited for, since it need not come within the call.
        askDeleteSection(&screen, 0, books, [&](SectionDeleteChoice c) { answer = c; });
        QVERIFY(!presented());
        QTRY_COMPARE(answer, std::optional(SectionDeleteChoice::cancel));
    }

    void deleteDialogCountsTheStoredBooks() {
        // Nothing is loaded on the overview: the count is the hub's tally.
        HubLibrary lib;
        for (const char* id : {"s1", "s2", "s3"}) lib.section(id, id);
        // Books 0 to 2 go to s1 and books 3 and 4 to s3, while s2 stays empty: 3 + 0 + 2 gives the
        // 5 expected below.
        for (int i = 0; i < 5; ++i) {
            lib.book(QString::number(i));
            lib.link(i < 3 ? "s1" : "s3", QString::number(i), i);
        }
        ContentHubNotifier hub(lib.db());
        auto f = hub.load(true);
        QTRY_VERIFY(f.isFinished());
        // This is the point of the set-up: no section's books are in memory, so a count taken from
        // loaded books would come to 0 and not 5.
        QVERIFY(hub.state().loadedSectionIds.isEmpty());
        QCOMPARE(booksInSections(hub.state(), {"s1", "s2", "s3"}), 5);
        QWidget screen;
        screen.resize(1200, 800);
        screen.show();
        askDeleteSections(&screen, hub.state(), {"s1", "s2", "s3"}, [](SectionDeleteChoice) {});
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QString("Delete 3 sections?"));
        QCOMPARE(presented()->findChild<QLabel*>("delete_section_body")->text(), QString("This section contains 5 books."));
        presentedButton("Cancel")->click();
        QTRY_VERIFY(!presented());
    }

    void statusDialogAnswersOnSaveOnly() {
        // The default "active" and a missing status both map to "empty", the key the dialog labels
        // "No Status".
        QCOMPARE(sectionStatusKeyFor(std::optional<QString>("active")), QString("empty"));
        QCOMPARE(sectionStatusKeyFor(std::nullopt), QString("empty"));
        QCOMPARE(sectionStatusKeyFor(std::optional<QString>("onHold")), QString("onHold"));
        QCOMPARE(statusDotColour("onHold"), QColor("#F44336"));
        QCOMPARE(statusDotColour("onhold"), QColor("#BDBDBD")); // exact keys only

        QWidget screen;
        screen.resize(1200, 800);
        screen.show();
        // A list shows how many answers came, and in what order. The optional inside separates a
        // chosen key from a dismissal, which arrives as nullopt.
        QList<std::optional<QString>> answers;
        askSectionStatus(&screen, "active", [&](const std::optional<QString>& k) { answers << k; });
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QString("Change Section Status"));
        auto* choice = presented()->findChild<SectionStatusChoice*>();
        QCOMPARE(choice->choices()->currentText(), QString("No Status"));
        QCOMPARE(choice->dotColour(), QColor("#BDBDBD"));
        QCOMPARE(choice->choices()->count(), 7);
        choice->choices()->setCurrentIndex(choice->choices()->findText("Editing"));
        // The dot follows the combo box at once, before anything is saved.
        QCOMPARE(choice->dotColour(), QColor("#FF9800"));
        presentedButton("Save")->click();
        QTRY_COMPARE(answers.size(), 1);
        // The answer is the stored key "editing", not the label "Editing" shown in the list.
        QCOMPARE(answers[0], std::optional<QString>("editing"));

        askSectionStatus(&screen, "editing", [&](const std::optional<QString>& k) { answers << k; });
        QTRY_VERIFY(presented());
        // Whatever the box holds, Cancel answers with nullopt and not with the selected key. The
        // callback does run on cancel, so a caller must check for a value before it writes a
        // status.
        presented()->findChild<SectionStatusChoice*>()->choices()->setCurrentIndex(0);
        presentedButton("Cancel")->click();
        QTRY_COMPARE(answers.size(), 2);
        QCOMPARE(answers[1], std::optional<QString>());
    }

    void bannerMessage() {
        QCOMPARE(missingFilesMessage(1), QString("Detected 1 missing document file. Update location or remove?"));
        // The plural begins at two, so zero keeps "file". The section cards do it differently and
        // say "Books" for zero.
        QCOMPARE(missingFilesMessage(0), QString("Detected 0 missing document file. Update location or remove?"));
        QCOMPARE(missingFilesMessage(2), QString("Detected 2 missing document files. Update location or remove?"));
        MissingFilesBanner banner;
        // A spy records from the moment it is made, so all three are in place before the first
        // click.
        QSignalSpy keep(&banner, &MissingFilesBanner::keepRequested);
        QSignalSpy update(&banner, &MissingFilesBanner::updateLocationRequested);
        QSignalSpy remove(&banner, &MissingFilesBanner::removeRequested);
        QCOMPARE(banner.keepButton()->text(), QString("Keep"));
        QCOMPARE(banner.updateLocationButton()->text(), QString("Update Location"));
        QCOMPARE(banner.removeButton()->text(), QString("Remove"));
        banner.keepButton()->click();
        banner.updateLocationButton()->click();
        banner.removeButton()->click();
        QCOMPARE(keep.count() + update.count() + remove.count(), 3);
    }

    void pageBarSteps() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        state::Container c({state::overrideDatabase(lib.db())});
        auto& pages = c.read(state::hubPagesProvider);
        // The pages load asynchronously. Waiting for them first means the bar is built with its
        // page already known.
        QTRY_VERIFY(pages.value().hasData());
        PageNavigationBar bar(c);
        bar.show();
        // One page: both steps off, at 30 %, without tooltips; no page menu yet.
        QCOMPARE(bar.dots().size(), 1);
        for (PageStepButton* b : {bar.previousButton(), bar.nextButton()}) {
            QVERIFY(!b->isEnabled());
            QCOMPARE(b->shownOpacity(), 0.3);
            QVERIFY(b->toolTip().isEmpty());
        }
        QVERIFY(!bar.pageOptionsButton()->isVisible());

        lib.page("p2", 1);
        // The second page was written straight to the database, so a fresh container is made that
        // reads both pages from the start and does not depend on the first one noticing the
        // change. It is declared before its bar, so the bar is destroyed first.
        state::Container c2({state::overrideDatabase(lib.db())});
        auto& pages2 = c2.read(state::hubPagesProvider);
        QTRY_VERIFY(pages2.value().hasData());
        PageNavigationBar two(c2);
        QStringList menus;
        two.setPageMenuAction([&](QWidget*, const HubPageModel& p) { menus << p.id; });
        two.show();
        QVERIFY(!two.previousButton()->isEnabled());
        QVERIFY(two.nextButton()->isEnabled());
        QCOMPARE(two.nextButton()->toolTip(), QString("Next Page"));
        QCOMPARE(two.nextButton()->shownOpacity(), 1.0);
        two.nextButton()->click();
        QTRY_COMPARE(c2.value(state::currentPageIdProvider), QString("p2"));
        QTRY_VERIFY(two.dots().size() == 2 && two.dots()[1]->isCurrent());
        // The second page is the last, so the next step switches off: the bar doesn't wrap round
        // to the first page.
        QVERIFY(two.previousButton()->isEnabled() && !two.nextButton()->isEnabled());
        QCOMPARE(two.dots()[0]->toolTip(), QString("Main"));
        two.pageOptionsButton()->click();
        // The action gets the page that is current at the time of the click, here p2 after the
        // step forward.
        QCOMPARE(menus, QStringList({"p2"}));
        // A click on a dot goes straight to its page, without the step buttons.
        QTest::mouseClick(two.dots()[0], Qt::LeftButton);
        QTRY_COMPARE(c2.value(state::currentPageIdProvider), QString(kDefaultPageId));
    }

    void emptyLibraryPanel() {
        EmptyLibraryPanel panel;
        QSignalSpy asked(&panel, &EmptyLibraryPanel::importRequested);
        panel.resize(900, 700);
        panel.show();
        QCOMPARE(panel.importCards().size(), 2);
        QCOMPARE(panel.importCards()[0]->title(), QString("Import Documents"));
        QCOMPARE(panel.importCards()[1]->title(), QString("Import Folder"));
        QCOMPARE(panel.importCards()[1]->description(), QString("Scan entire folders at once"));
        QCOMPARE(panel.tips().size(), 4);
        // The arrangement depends on the width the panel gets from its layout, which may settle
        // after show(), hence the wait here and after the resize below.
        QTRY_VERIFY(!panel.cardsStacked());
        // Both cards raise the same importRequested signal, so two clicks make two entries in the
        // one spy.
        for (ui::QuickActionCard* card : panel.importCards()) QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(asked.count(), 2);
        // A narrow window stacks the cards.
        panel.resize(420, 700);
        QTRY_VERIFY(panel.cardsStacked());
    }

    void theEmptyLibraryAndThePageBarAnswerTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        // This is the main Return key; the keypad's Enter has a code of its own, Qt::Key_Enter.
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void theEmptyLibraryAndThePageBarAnswerTheKeyboard() {
        QFETCH(int, key);
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.page("p2", 1);
        state::Container c({state::overrideDatabase(lib.db())});
        QTRY_VERIFY(c.read(state::hubPagesProvider).value().hasData());
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* panel = new EmptyLibraryPanel(&window);
        auto* bar = new PageNavigationBar(c, &window);
        column->addWidget(panel, 1);
        column->addWidget(bar);
        window.resize(900, 800);
        QSignalSpy asked(panel, &EmptyLibraryPanel::importRequested);
        // Widgets take keyboard focus only in an active window, so this must succeed before the
        // focus steps below.
        QVERIFY(test::activate(&window));

        const QList<QWidget*> chain = test::tabChain(&window);
        QList<QWidget*> targets;
        for (ui::QuickActionCard* card : panel->importCards()) targets << card;
        for (PageDot* dot : bar->dots()) targets << dot;
        // The previous button is left out because the first page is current: it is disabled then
        // and can't take focus. It gets its turn once p2 is current.
        targets << bar->nextButton();
        for (QWidget* w : targets) {
            QVERIFY2(chain.contains(w), qPrintable(w->objectName()));
            QVERIFY2(!test::accessibleName(w).isEmpty(), qPrintable(w->objectName()));
        }
        QCOMPARE(test::accessibleName(panel->importCards()[1]), QString("Import Folder"));
        QCOMPARE(test::accessibleName(bar->nextButton()), QString("Next Page"));
        QCOMPARE(test::accessibleName(bar->dots()[1]), bar->dots()[1]->page().title);

        for (ui::QuickActionCard* card : panel->importCards()) {
            card->setFocus(Qt::TabFocusReason);
            QTest::keyClick(card, Qt::Key(key));
        }
        // One key press per card gives exactly one request; a card that reacted to both press and
        // release would make four.
        QCOMPARE(asked.count(), 2);
        bar->dots()[1]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar->dots()[1], Qt::Key(key));
        QTRY_COMPARE(c.value(state::currentPageIdProvider), QString("p2"));
        // The button is enabled only after the page change has reached the bar. Focusing it sooner
        // would fail, and the key would do nothing.
        QTRY_VERIFY(bar->previousButton()->isEnabled());
        bar->previousButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar->previousButton(), Qt::Key(key));
        QTRY_COMPARE(c.value(state::currentPageIdProvider), QString(kDefaultPageId));
    }

    void sortButton() {
        SortFilterState s;
        QVERIFY(!filtersActive(s));
        s.sortBy = SortField::title;
        QVERIFY(!filtersActive(s));
        // A limit of 0 shuts out no book, yet it counts as a filter: what matters is that the
        // limit is set, not how large it is. Choosing a sort field does not count.
        s.minWordCount = 0;
        QVERIFY(filtersActive(s));
        SortFilterButton b;
        // The second argument decides whether the button stands for sorting alone or also for
        // filtering. With it on, the state then chooses between the plain filter icon and the
        // active one.
        b.setState({}, false);
        QCOMPARE(b.toolTip(), QString("Sort"));
        QCOMPARE(uint(b.iconCodePoint()), uint(SortFilterButton::kSortIcon));
        b.setState({}, true);
        QCOMPARE(b.toolTip(), QString("Sort and Filter"));
        QCOMPARE(uint(b.iconCodePoint()), uint(SortFilterButton::kFilterIcon));
        b.setState(s, true);
        QCOMPARE(uint(b.iconCodePoint()), uint(SortFilterButton::kFilterActiveIcon));
    }
};

// Supplies main() with an application object for the widgets and runs the tests. Since the
// Q_OBJECT class is defined in this source file, its moc output has to be included after it.
QTEST_MAIN(PanelsTest)
#include "tst_panels.moc"
