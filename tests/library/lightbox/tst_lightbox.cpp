// The book lightbox over a real library in a window: opening from the grid
// with the neighbours, stepping, the close questions, editing and saving
// (a refused save included), the section chip's move question, a cover
// dropped and discarded, and the book menus' entries.
#include "app/covers/CoverActions.h"
#include "app/lightbox/LightboxService.h"
#include "app/notices/Notices.h"
#include "app/shell/OverlayHost.h"
#include "data/folders/DataFolders.h"
#include "data/settings/Settings.h"
#include "editing/bookeditor/BookDetailsPanel.h"
#include "editing/bookeditor/GroupChip.h"
#include "editing/bookeditor/StatusDropdown.h"
#include "editing/bookeditor/SummaryBrowser.h"
#include "import/dialogs/MoveToSectionDialog.h"
#include "library/grid/BookMenus.h"
#include "library/grid/CoverTile.h"
#include "library/grid/GridRig.h"
#include "library/lightbox/BookLightbox.h"
#include "library/lightbox/CoverDropArea.h"
#include "library/lightbox/LightboxCoverColumn.h"
#include "platform/Desktop.h"
#include "ScriptedPicker.h"
#include "SnackBarRecorder.h"
#include "TestLibrary.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/MessageDialog.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Spinner.h"

#include <QCheckBox>
#include <QDir>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace penmark;
using namespace penmark::test;
using lightbox::BookLightbox;

namespace {

// A grid whose clicks open the lightbox over its window.
struct LightboxRig {
    // Declared before grid, so it is built first and destroyed last: the settings store is there
    // for as long as the grid and its lightbox are.
    TestLibrary settings; // the settings store the close question reads
    GridRig grid;
    // Not deleted by the rig. It is made on the grid's window, and box() asks it what is on top.
    shell::OverlayHost* host;
    // prepare goes on to the GridRig, which hands it the library to alter: a test uses it to give
    // a book a document path or a section of its own.
    explicit LightboxRig(int books = 3, const std::function<void(HubLibrary&)>& prepare = {})
        : grid(books, {}, {1280, 800}, prepare) {
        // The answer to the close question is remembered outside the rig, so it is dropped here
        // and again in the destructor. Otherwise a "don't remind me" from one test would let the
        // next one close without a question.
        forgetLightboxCloseConfirm();
        host = new shell::OverlayHost(grid.window.get());
        // The opener passes the clicked item along with the grid's items, and the lightbox takes
        // its neighbours from that list. The lambda holds this, so a rig must stay where it was
        // built.
        grid.grid->setLightboxOpener([this](const LightboxView& v) {
            lightbox::openBookLightbox(grid.grid, *grid.c, v.item, grid.grid->inputs().items);
        });
    }
    ~LightboxRig() { forgetLightboxCloseConfirm(); }
    // Null when nothing is open, and also when the overlay on top is not a book lightbox. The
    // tests use that null to see that the box has closed.
    BookLightbox* box() const { return qobject_cast<BookLightbox*>(host->current()); }
    // Rows count from 0, so open(1) shows b001. It waits until the opening fade is complete, as
    // positions and colours are not final before that. The result of the wait is dropped: if it
    // times out, the caller gets whatever box() gives, which may be null.
    BookLightbox* open(int row) {
        grid.click(row);
        QTest::qWaitFor([&] { return box() && box()->reveal() == 1.0; });
        return box();
    }
    // The key goes to the widget that has the focus, as a real key press would, so a shortcut is
    // also tried from inside a text field. The box gets it when nothing has the focus.
    void key(int key, Qt::KeyboardModifiers mods = {}) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : box(), Qt::Key(key), mods);
    }
    // The column is joined into the statement because SQL can bind values but not column names;
    // pass literals. An SQL null comes back as the text "NULL", which is what the tests compare
    // with.
    QString stored(const QString& column, const QString& id) {
        return grid.lib.text("SELECT " + column + " FROM content_metadatas WHERE id = ?", {id});
    }
};

// Null while no dialog is up. Dialogs come and go through the event loop, so callers wait on it
// with QTRY_VERIFY both after opening one and after pressing a button.
QWidget* dialog() {
    return ui::AdaptiveDialogPresenter::current();
}

QString dialogTexts(QWidget* d) {
    QStringList out;
    // isVisibleTo asks whether the label would show once the dialog does, so the texts can be read
    // before the dialog is on screen, and labels hidden on purpose are still left out.
    for (QLabel* l : d->findChildren<QLabel*>())
        if (!l->text().isEmpty() && l->isVisibleTo(d)) out << l->text();
    return out.join(" | ");
}

// Clicks the first button whose text matches exactly. QFAIL returns from this helper and not from
// the test that called it: the test is marked as failed but runs on to its next line.
void press(QWidget* d, const QString& text) {
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == text) return b->click();
    QFAIL(qPrintable("no button " + text));
}

// Lists just the buttons whose object name starts with "unsaved_", in child order, so the test can
// check both the wording and the order of the unsaved changes question.
QStringList buttons(QWidget* d) {
    QStringList out;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->objectName().startsWith("unsaved_")) out << b->text();
    return out;
}

// Writes a plain one-colour picture and returns its path. The bytes are JPEG whatever the name
// says, so "scan.tiff" differs from a good cover in its name alone. JPEG is lossy, so colour
// checks need some slack.
QString picture(const QTemporaryDir& dir, const QString& name, QSize size,
                QColor colour = QColor(120, 80, 40)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path, "JPG");
    return path;
}

// The notices told, as "title: message".
struct Notices : NoticePresenter {
    // In the order told, so a comparison with the whole list also catches a notice too many.
    QStringList shown;
    // The presenter is one setting for the whole program, so a test should hold one of these at a
    // time. The destructor takes it out again, or later notices would go to a dead object.
    Notices() { setNoticePresenter(this); }
    ~Notices() override { setNoticePresenter(nullptr); }
    void notice(QWidget*, const QString& message, const QString& title, NoticeKind) override {
        shown << title + ": " + message;
    }
    // The callback is not called, so a question asked through this presenter stays unanswered.
    void confirm(QWidget*, const QString&, const QString&, const QString&,
                 std::function<void(bool)>) override {}
};

} // namespace

// The slots share state that lives as long as the program: the theme, the file picker, the desktop
// opener, the notice presenter and the remembered close answer. A new slot that changes one of
// them has to put it back for the slots after it.
class LightboxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. Sizes and colours are checked below, so theme and font
    // scale are fixed first.
    void initTestCase() { ui::ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    void opensWithNeighboursStepsAndAsksBeforeClosing() {
        LightboxRig rig;
        // The middle one of three books, so there is a neighbour on both sides.
        BookLightbox* box = rig.open(1);
        QCOMPARE(box->current().id, QString("b001"));
        QVERIFY(box->header()->titleLabel()->text().startsWith("Title b001"));
        QCOMPARE(box->previous()->id, QString("b000"));
        QCOMPARE(box->next()->id, QString("b002"));
        QVERIFY(box->previousButton()->isEnabled() && box->nextButton()->isEnabled());
        // The card keeps to 1000 by 700 with the arrows 70 outside it.
        QCOMPARE(box->cardRect().size(), QSize(1000, 700));
        QCOMPARE(box->previousButton()->x(), box->cardRect().left() - 70);
        // QRect::right() is left + width - 1, so both sides add 1 to get the true edge. A card at
        // x 140 that is 1000 wide has right() 1139 and its edge at 1140, and the arrow must then
        // end at 1210.
        QCOMPARE(box->nextButton()->geometry().right() + 1, box->cardRect().right() + 1 + 70);
        // A window of 1000 has no room 70 outside the card: the arrows keep to
        // its edges.
        rig.grid.window->resize(1000, 700);
        // The box follows the window through resize events, so its width is waited for before the
        // arrow positions are read.
        QTRY_COMPARE(box->width(), 1000);
        QCOMPARE(box->previousButton()->x(), 8);
        QCOMPARE(box->nextButton()->geometry().right() + 1, 1000 - 8);
        QCOMPARE(box->previousButton()->y() + 28, box->cardRect().center().y());
        rig.grid.window->resize(1280, 800);
        QTRY_COMPARE(box->previousButton()->x(), box->cardRect().left() - 70);

        // b001 goes to b002, the last book. The second Right is dropped and not saved up, so two
        // Lefts are enough to get from b002 to b000.
        rig.key(Qt::Key_Right);
        QCOMPARE(box->current().id, QString("b002"));
        QVERIFY(!box->nextButton()->isEnabled());
        rig.key(Qt::Key_Right); // no next: stays
        QCOMPARE(box->current().id, QString("b002"));
        rig.key(Qt::Key_Left);
        rig.key(Qt::Key_Left);
        QCOMPARE(box->current().id, QString("b000"));

        // A click on the backdrop asks first; Cancel stays.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(dialog());
        QVERIFY(dialogTexts(dialog()).contains("Are you sure you want to close?"));
        // The tick counts only together with Close. It is set here and then cancelled, and the
        // setting must still read true afterwards.
        dialog()->findChild<QCheckBox*>("dont_remind")->setChecked(true);
        press(dialog(), "Cancel");
        QTRY_VERIFY(!dialog());
        QVERIFY(rig.box());
        QCOMPARE(Settings::readAsync(kConfirmCloseKey, true), true);

        // "Don't remind me again" and Close: stored, closed, not asked again.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(dialog());
        dialog()->findChild<QCheckBox*>("dont_remind")->setChecked(true);
        press(dialog(), "Close");
        QTRY_VERIFY(!rig.box());
        // The fallback passed in is true, so reading false shows that a value was really stored.
        QCOMPARE(Settings::readAsync(kConfirmCloseKey, true), false);
        forgetLightboxCloseConfirm(); // a restart
        // With the remembered answer gone, the reopened box has to learn from the settings store
        // that it may close without asking.
        box = rig.open(0);
        rig.key(Qt::Key_Escape);
        QTRY_VERIFY(!rig.box());
        QVERIFY(!dialog());
    }

    void editsSaveWithCtrlSAndKeepOrClearValues() {
        LightboxRig rig;
        // A count to lose: without the 300, the NULL checked below could not be told from a count
        // that was never set.
        rig.grid.lib.db().execute(
            "UPDATE content_metadatas SET word_count = 300 WHERE id = 'b001'");
        BookLightbox* box = rig.open(1);
        // The double click goes to whichever of the two is showing. A scroll area gets its mouse
        // events on its viewport, so the summary view itself would be the wrong target. The cast
        // gives both branches of the choice one pointer type.
        QTest::mouseDClick(box->details()->summaryView()->isVisible()
                               ? static_cast<QWidget*>(box->details()->summaryView()->viewport())
                               : box->details()->noSummaryLabel(),
                           Qt::LeftButton);
        QVERIFY(box->isEditing());
        QVERIFY(!box->previousButton()->isEnabled() && !box->nextButton()->isEnabled());
        rig.key(Qt::Key_Right); // no stepping while editing
        QCOMPARE(box->current().id, QString("b001"));
        // Ctrl+S while viewing does nothing; editing it saves.
        box->header()->titleField()->setText("  A new title ");
        // With a space inside, "12 500" does not read as a number, so the save clears the stored
        // 300 to NULL. The title beside it is trimmed and kept.
        box->details()->wordsField()->setText("12 500");
        rig.key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!box->isEditing());
        QCOMPARE(rig.stored("title", "b001"), QString("A new title"));
        QCOMPARE(rig.stored("word_count", "b001"), QString("NULL"));
        QCOMPARE(box->header()->titleLabel()->text().isEmpty(), false);

        box->enterEditMode();
        // The two fields treat bad input differently. A title of blanks is passed over and the old
        // one stays, while a word count is replaced: " 12500 " is trimmed and stored as 12500.
        box->header()->titleField()->setText("   ");
        box->details()->wordsField()->setText(" 12500 ");
        rig.key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(rig.stored("title", "b001"), QString("A new title"));
        QCOMPARE(rig.stored("word_count", "b001"), QString("12500"));
    }

    void escapeWhileEditingAsksAboutUnsavedChanges() {
        LightboxRig rig;
        BookLightbox* box = rig.open(0);
        box->enterEditMode();
        box->header()->titleField()->setText("Kept");
        rig.key(Qt::Key_Escape);
        QTRY_VERIFY(dialog());
        QVERIFY(
            dialogTexts(dialog()).contains("You have unsaved changes. What would you like to do?"));
        QCOMPARE(buttons(dialog()), (QStringList{"Cancel", "Discard", "Save"}));
        press(dialog(), "Cancel");
        QTRY_VERIFY(!dialog());
        QVERIFY(rig.box() && box->isEditing());
        // The edit has survived the Cancel: the title typed before the first Escape is the one
        // that this second round saves.
        rig.key(Qt::Key_Escape);
        QTRY_VERIFY(dialog());
        press(dialog(), "Save");
        // Save in the dialog both stores and closes. No further button is pressed, so the ordinary
        // close question must not follow it.
        QTRY_VERIFY(!rig.box());
        QCOMPARE(rig.stored("title", "b000"), QString("Kept"));
    }

    void aRefusedSaveStaysInEditModeWithTheEdits() {
        LightboxRig rig;
        BookLightbox* box = rig.open(0);
        box->enterEditMode();
        box->header()->titleField()->setText("Refused");
        // Made after edit mode is on, so the save is what runs into it. With no WHEN clause it
        // fires for each updated row, and ABORT undoes the statement and hands "disk refused" back
        // as the error text.
        rig.grid.lib.db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON content_metadatas "
                                  "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        QVERIFY(!box->save());
        QVERIFY(box->isEditing());
        QCOMPARE(box->header()->titleField()->text(), QString("Refused"));
        QCOMPARE(rig.stored("title", "b000"), QString("Title b000"));
        // A QPointer turns null when the dialog is deleted, so it cannot dangle after close(). The
        // extra parentheses below make the assignment itself the value that is waited for.
        QPointer<ui::MessageDialog> notice;
        QTRY_VERIFY((notice = rig.grid.window->findChild<ui::MessageDialog*>()));
        QVERIFY(notice->message().contains("disk refused"));
        notice->close();
        rig.grid.lib.db().execute("DROP TRIGGER refuse");
        // The same edits are saved again without retyping, which shows that the refusal left the
        // editor usable.
        QVERIFY(box->save());
        QCOMPARE(rig.stored("title", "b000"), QString("Refused"));
    }

    // The cover shows in view mode as in edit mode, in the window as the
    // writer sees it (the card's fade and the cover's shadow both effects).
    void theCoverShowsInViewAndEditMode() {
        // Declared before the rig so that the picture files outlive it.
        QTemporaryDir pictures;
        LightboxRig rig;
        SnackBarRecorder snacks;
        // addCover takes its file from the installed picker, so the picker must be set up first.
        // It is taken out right after the call, while the cover may still be on its way into the
        // row.
        installScriptedPicker()->file = picture(pictures, "red.jpg", {600, 900}, QColor(230, 20, 20));
        const grid::BookActions actions = grid::libraryBookActions(*rig.grid.c, rig.grid.grid, {});
        actions.addCover(rig.grid.items().at(1));
        installFilePicker(nullptr);
        QTRY_VERIFY(rig.stored("cover_path", "b001") != "NULL");

        BookLightbox* box = rig.open(1);
        grid::CoverTile* tile = box->coverColumn()->coverArea()->thumbnail()->tile();
        // hasCover() is checked at once, but showsPicture() is waited for: the picture itself may
        // arrive later than the knowledge that there is one.
        QVERIFY(tile->hasCover());
        QTRY_VERIFY(tile->showsPicture());
        // Grabs the whole window and not the tile, so the effects on the widgets above the tile
        // are in the shot. The grab is in device pixels: at a ratio of 2, the point (100, 50) is
        // pixel (200, 100).
        const auto middle = [&] {
            QWidget* window = rig.grid.window.get();
            const QImage shot = window->grab().toImage();
            const QPoint at = tile->mapTo(window, tile->rect().center()) * shot.devicePixelRatio();
            return shot.pixelColor(at);
        };
        // The picture is (230, 20, 20). The wide limits leave room for JPEG loss and scaling, and
        // still rule out a grey or a pale placeholder.
        const auto isRed = [](const QColor& c) {
            return c.red() > 180 && c.green() < 80 && c.blue() < 80;
        };
        QTRY_VERIFY2(isRed(middle()), qPrintable(middle().name()));
        // Half way through the fade the cover shows too, dimmed.
        box->setReveal(0.5);
        QTRY_VERIFY(tile->showsPicture()); // made for the smaller size
        // At half fade the colour mixes with what lies behind, so the fixed limits of isRed do not
        // fit. Over black, 230 would come out near 115. Red at twice the green shows that the hue
        // is still there.
        QVERIFY2(middle().red() > 90 && middle().red() > 2 * middle().green(),
                 qPrintable(middle().name()));
        box->setReveal(1.0);
        // The cover's own effect is on at full reveal, so the colour check that follows runs with
        // it in play.
        QVERIFY(box->coverColumn()->coverArea()->thumbnail()->graphicsEffect()->isEnabled());
        // If the veil is black, 30 % of it turns 230 into about 161 and 20 into 14, well within
        // the limits of 120 and 60.
        box->enterEditMode();
        // Under the 30 % veil the cover still reads red.
        QTRY_VERIFY2(middle().red() > 120 && middle().green() < 60, qPrintable(middle().name()));
    }

    // The card grows as it opens, so the cover is drawn at a new size every
    // frame: the picture it has stays on screen, scaled, frame after frame
    // (never the placeholder), and the one for the final size follows once
    // the size has settled.
    void theCoverStaysShownWhileTheCardGrows() {
        QTemporaryDir pictures;
        LightboxRig rig;
        SnackBarRecorder snacks;
        installScriptedPicker()->file = picture(pictures, "red.jpg", {600, 900}, QColor(230, 20, 20));
        grid::libraryBookActions(*rig.grid.c, rig.grid.grid, {}).addCover(rig.grid.items().at(1));
        installFilePicker(nullptr);
        BookLightbox* box = rig.open(1);
        grid::CoverTile* tile = box->coverColumn()->coverArea()->thumbnail()->tile();
        // The tile needs a finished picture before the card changes size, or there would be
        // nothing to scale.
        QTRY_VERIFY(tile->showsPicture());
        // In a smaller window the card grows through sizes the cover was
        // never made for.
        QWidget* window = rig.grid.window.get();
        window->resize(1000, 700);
        QTRY_VERIFY(tile->showsPicture());
        QStringList frames;
        // Eleven steps take the reveal from 0.5 to 1.0. The loop does not wait between them, so
        // each shot shows what the tile can draw at that very moment.
        for (int step = 0; step <= 10; ++step) {
            box->setReveal(0.5 + step * 0.05);
            const QSize size = tile->size();
            const QImage shot = window->grab().toImage();
            const QColor c = shot.pixelColor(tile->mapTo(window, tile->rect().center()) *
                                             shot.devicePixelRatio());
            // Two separate signs of a bad frame: the tile says it painted no picture, or the pixel
            // is not red enough. Bad frames are collected with size and colour, so that a failure
            // lists them all.
            if (!tile->paintedPicture() || c.red() < 2 * c.green())
                frames << QString("%1x%2 %3").arg(size.width()).arg(size.height()).arg(c.name());
        }
        QVERIFY2(frames.isEmpty(), qPrintable(frames.join(", ")));
        QTRY_VERIFY(tile->showsPicture());
    }

    void aDroppedCoverIsTakenOnlyWhileEditingAndGoesWithDiscard() {
        QTemporaryDir pictures;
        LightboxRig rig;
        SnackBarRecorder snacks;
        BookLightbox* box = rig.open(0);
        lightbox::CoverDropArea* area = box->coverColumn()->coverArea();
        // The upper-case suffix is deliberate: it has to pass as an image too.
        const QString jpg = picture(pictures, "X.JPG", {400, 600});
        // Plays a drag the way Qt delivers it: enter first, and the drop only if the enter was
        // accepted. The events do not own the mime data, so it must outlive both and is deleted
        // here. The result says whether the drag was let in, not whether the file was used.
        const auto drop = [&](const QString& path) {
            bool taken = false;
            auto* mime = new QMimeData;
            mime->setUrls({QUrl::fromLocalFile(path)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(area, &enter);
            taken = enter.isAccepted();
            if (taken) {
                QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, {});
                QCoreApplication::sendEvent(area, &dropped);
            }
            delete mime;
            return taken;
        };
        QVERIFY(!drop(jpg)); // viewing: no target
        QVERIFY(!area->veil()->isVisible());
        box->enterEditMode();
        QCOMPARE(area->veilLabel(), QString("Add Cover"));
        // The drag is let in and the file is turned down at the drop, with a message. Its bytes
        // are those of a JPEG, so the name decides.
        QVERIFY(drop(picture(pictures, "scan.tiff", {400, 600})));
        QCOMPARE(snacks.texts().last(), kDropImageFile);
        QVERIFY(drop(jpg));
        QCOMPARE(snacks.texts().last(), kCoverImageUpdated);
        QCOMPARE(area->veilLabel(), QString("Change Cover"));
        QVERIFY(area->thumbnail()->tile()->hasCover());

        rig.key(Qt::Key_Escape);
        QTRY_VERIFY(dialog());
        press(dialog(), "Discard");
        QTRY_VERIFY(!rig.box());
        // Discard must undo the drop in both places: the row has no cover path, and no file is
        // left behind in the covers folder.
        QCOMPARE(rig.stored("cover_path", "b000"), QString("NULL"));
        QCOMPARE(QDir(coversFolder()).entryList(QDir::Files), QStringList());
    }

    // "Open" waits for the open: a spinner in the button meanwhile, presses
    // and double clicks ignored (one open, no edit mode), then what came of
    // it told, and the button back.
    void openWaitsForTheOpenAndTellsWhatCameOfIt_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("present");
        // The outcome travels as an int, which QTest can store and print without any registration.
        // An empty notice means that none may be told.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("notice");
        QTest::newRow("a document")
            << "novel.docx" << true << int(OpenOutcome::opened) << QString();
        QTest::newRow("gone from disk")
            << "gone.docx" << false << int(OpenOutcome::missing) << kFileNotFoundOnDisk;
        // The file is there and holds the same bytes as the document above, so the name alone gets
        // it blocked.
        QTest::newRow("a program")
            << "setup.exe" << true << int(OpenOutcome::blocked) << kBlockedDocument;
    }
    void openWaitsForTheOpenAndTellsWhatCameOfIt() {
        QFETCH(QString, name);
        QFETCH(bool, present);
        QFETCH(int, outcome);
        QFETCH(QString, notice);
        QTemporaryDir docs;
        const QString path = docs.filePath(name);
        if (present) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("text");
        }
        auto recording = std::make_unique<platform::RecordingDesktopOpener>();
        // Ownership moves into install below, so this plain pointer is how the test reads the
        // calls. It is good until the opener is replaced at the end.
        platform::RecordingDesktopOpener* opener = recording.get();
        platform::installDesktopOpener(std::move(recording));
        LightboxRig rig(1, [&](HubLibrary& lib) {
            lib.db().execute("UPDATE content_metadatas SET doc_path = ? WHERE id = 'b000'", {path});
        });
        Notices notices;
        BookLightbox* box = rig.open(0);
        lightbox::LightboxCoverColumn* column = box->coverColumn();
        QPushButton* open = column->openButton();
        QVERIFY(open->isVisible());
        // Set up before the click, so the signal cannot be missed.
        QSignalSpy done(box, &BookLightbox::documentOpened);
        QTest::mouseClick(open, Qt::LeftButton);
        // Checked right after the click, before the event loop runs again. That works because the
        // outcome is told later and not from within the click.
        QVERIFY(column->isOpening());
        QVERIFY(!open->isEnabled());
        QVERIFY(open->findChild<ui::Spinner*>()->isVisible());
        // A double click on the summary starts editing, so these presses on the waiting button
        // must have no such effect and must not start a second open.
        QTest::mouseDClick(open, Qt::LeftButton);
        QTest::mouseClick(open, Qt::LeftButton);
        QVERIFY(done.wait());
        QCOMPARE(done.size(), 1);
        QCOMPARE(int(done.at(0).at(0).value<OpenOutcome>()), outcome);
        QVERIFY(!box->isEditing());
        QVERIFY(open->isEnabled());
        QVERIFY(!open->findChild<ui::Spinner*>()->isVisible());
        // Only a document that may be opened reaches the desktop, as a file URL. For the missing
        // and the blocked file the list stays empty.
        QCOMPARE(opener->calls, outcome == int(OpenOutcome::opened)
                                    ? QStringList{"open " + QUrl::fromLocalFile(path).toString()}
                                    : QStringList());
        QCOMPARE(notices.shown, notice.isEmpty() ? QStringList() : QStringList{"Error: " + notice});
        // Once it is done a double click on the button still opens no editor.
        // (Off the middle, so the next row's first click is not taken for
        // its third.)
        QTest::mouseDClick(open, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!box->isEditing());
        platform::installDesktopOpener(nullptr);
    }

    void theBookMenusOfferEditAndTheCoverEntries() {
        // A plain GridRig without the lightbox opener: here the override is what takes "Edit" to
        // the lightbox.
        GridRig rig(1, {state::overrideEditContent(&lightbox::editContentInLightbox)});
        rig.lib.db().execute(
            "UPDATE content_metadatas SET cover_path = '/nowhere/c.jpg' WHERE id = 'b000'");
        const grid::BookActions actions = grid::libraryBookActions(*rig.c, rig.grid, {});
        ContentItem book = rig.items().at(0);
        QStringList labels;
        for (const grid::MenuEntry& e : grid::bookOptionEntries(book, actions))
            labels << e.label;
        QCOMPARE(labels, (QStringList{"Select", "Edit", "Add Cover", "Move to Section",
                                      "Change Status", "Delete", "Cancel"}));
        labels.clear();
        // The entries go by the item handed in, so a copy with a cover path is enough and the
        // library needs no write.
        for (const grid::MenuEntry& e :
             grid::bookOptionEntries(book.copyWith({.coverPath = QString("/c.jpg")}), actions))
            labels << e.label;
        QVERIFY(labels.contains("Remove Cover"));

        // "Edit" opens the book in the lightbox, editing.
        new shell::OverlayHost(rig.window.get());
        // Needs the host made just above to open into. No pointer to it is kept, as
        // OverlayHost::of finds it again from the grid.
        actions.edit(book);
        auto* box = qobject_cast<BookLightbox*>(shell::OverlayHost::of(rig.grid)->current());
        QVERIFY(box);
        QVERIFY(box->isEditing());
        QCOMPARE(box->current().id, QString("b000"));
    }

    // The rows name no section, their links file them in "Poems" (rows
    // written before links were kept in step): the chip reads where the link
    // files the book, and the move question marks the same. Editing, the
    // chip carries its arrow and asks where to move the book, "Move" held
    // back until another is picked; the pick is kept as an edit, and the
    // save files the book there, link and row. A row that names another
    // section than its link reads the link's too.
    void theSectionChipReadsWhereTheBookIsFiledAndMovesIt() {
        // b002 is the odd one: its row says "t" while its link still files it in "s", the "Poems"
        // section. The last steps of the test come back to it.
        LightboxRig rig(3, [](HubLibrary& lib) {
            lib.section("t", "Essays", 1);
            lib.db().execute("UPDATE content_metadatas SET series = 't' WHERE id = 'b002'");
        });
        BookLightbox* box = rig.open(1);
        // A copy, because previous() follows the current book and would point elsewhere after
        // navigating.
        const ContentItem first = *box->previous();
        editing::GroupChip* chip = box->details()->groupChip();
        QCOMPARE(rig.stored("series", "b001"), QString("NULL"));
        QCOMPARE(chip->text(), QString("Poems"));
        QVERIFY(!chip->showsArrow());
        // The width without the arrow, to measure the growth against once editing starts.
        const int viewWidth = chip->width();

        box->enterEditMode();
        QCOMPARE(chip->text(), QString("Poems"));
        QVERIFY(chip->showsArrow());
        QTRY_VERIFY(chip->width() >= viewWidth + editing::GroupChip::kArrowSize);
        // The arrow is drawn (the chip's ground is clear), inside the chip.
        const QRect arrowAt = chip->arrowRect();
        QVERIFY(chip->rect().contains(arrowAt));
        // With a clear ground, the pixels more than half opaque inside the arrow's rectangle are
        // the arrow. Each one adds 1 to the count, and more than 10 must be found.
        const QImage shot = chip->grab().toImage();
        int inked = 0;
        for (int y = arrowAt.top(); y <= arrowAt.bottom(); ++y)
            for (int x = arrowAt.left(); x <= arrowAt.right(); ++x)
                inked += shot.pixelColor(QPoint(x, y) * shot.devicePixelRatio()).alpha() > 128;
        QVERIFY2(inked > 10, qPrintable(QString::number(inked)));

        // The same pick twice, first cancelled and then moved. On the second round "Poems" must
        // again be marked as current, so the cancelled pick has left no trace.
        for (const QString& answer : {QString("Cancel"), QString("Move")}) {
            chip->click();
            QTRY_VERIFY(dialog());
            auto* view = dialog()->findChild<import::MoveToSectionView*>();
            QVERIFY(view);
            QVERIFY2(view->rowLabels().contains("Poems (current)"),
                     qPrintable(view->rowLabels().join("|")));
            QAbstractButton* move = dialog()->findChild<QAbstractButton*>("move_to_section_move");
            QVERIFY(move && !move->isEnabled());
            for (QRadioButton* r : view->rows())
                if (r->text() == "Essays") r->click();
            QVERIFY(move->isEnabled());
            press(dialog(), answer);
            QTRY_VERIFY(!dialog());
            QCOMPARE(chip->text(), answer == "Move" ? QString("Essays") : QString("Poems"));
        }
        // The chip already reads "Essays" but the row has not changed: a pick waits for the save
        // like any other edit.
        QCOMPARE(rig.stored("series", "b001"), QString("NULL"));
        QVERIFY(box->save());
        QCOMPARE(rig.stored("series", "b001"), QString("t"));
        // group_concat joins all the links of the book, so an old link left in place would show up
        // beside the new one. A plain "t" means it was moved and not added.
        QCOMPARE(rig.grid.lib.text("SELECT group_concat(section_id) FROM section_items "
                                   "WHERE content_id = 'b001'"),
                 QString("t"));
        QCOMPARE(chip->text(), QString("Essays"));
        QVERIFY(!chip->showsArrow());
        // Back among the ungrouped books.
        box->enterEditMode();
        chip->click();
        QTRY_VERIFY(dialog());
        for (QRadioButton* r : dialog()->findChild<import::MoveToSectionView*>()->rows())
            if (r->text() == "Ungrouped") r->click();
        press(dialog(), "Move");
        QTRY_VERIFY(!dialog());
        QVERIFY(box->save());
        QCOMPARE(rig.stored("series", "b001"), QString("NULL"));
        // Ungrouped is a null in the row but a real link in section_items, to a section with an id
        // of its own. A save must write both.
        QCOMPARE(rig.grid.lib.text("SELECT group_concat(section_id) FROM section_items "
                                   "WHERE content_id = 'b001'"),
                 QString("__ungrouped__default-page"));
        QCOMPARE(chip->text(), QString("Ungrouped"));
        // On to b002, where row and link disagree: the item keeps the row's "t", and the chip
        // shows the link's "Poems".
        box->navigate(*box->next());
        QCOMPARE(box->current().series, std::optional<QString>("t"));
        QCOMPARE(chip->text(), QString("Poems"));
        // A book saved without a pick stays where it is, its row untouched.
        box->navigate(first);
        QCOMPARE(box->current().id, QString("b000"));
        box->enterEditMode();
        QVERIFY(box->save());
        // The save does not copy the link's section into the row: series stays null and the link
        // stays at "s".
        QCOMPARE(rig.stored("series", "b000"), QString("NULL"));
        QCOMPARE(
            rig.grid.lib.text("SELECT section_id FROM section_items WHERE content_id = 'b000'"),
            QString("s"));
    }

    void theDetailsPanelShowsAndFiltersItsFields() {
        // The panel is tested by itself, with no library behind it: what it shows comes from the
        // values set here.
        editing::BookDetailsPanel panel;
        editing::BookDetailsValues v;
        v.item = ContentItem{};
        // Blanks alone count as no summary, and a section id that the values do not know reads as
        // "Ungrouped".
        v.item.summary = QString("   ");
        v.item.series = QString("gone-section");
        panel.setValues(v);
        panel.show();
        QVERIFY(panel.noSummaryLabel()->isVisible());
        QCOMPARE(panel.noSummaryLabel()->text(), QString("No summary yet. You can add one later."));
        QCOMPARE(panel.groupChip()->text(), QString("Ungrouped"));
        QVERIFY(!panel.statusDropdown()->isEnabled());
        QVERIFY(panel.wordsField()->isReadOnly());
        QCOMPARE(panel.statusDropdown()->entryLabels(),
                 (QStringList{"Status...", "Idea", "Drafting", "Editing", "Publishing", "Completed",
                              "On Hold"}));

        v.editing = true;
        panel.setValues(v);
        // Letters are dropped and the digits stop at nine: the keys give 1234567890123, of which
        // 123456789 stays.
        QTest::keyClicks(panel.wordsField(), "12ab3x4567890123");
        QCOMPARE(panel.wordsField()->text(), QString("123456789"));
        // Nine digits and the hint fit without scrolling, at any font scale.
        for (double scale : {1.0, 1.6}) {
            ui::ThemeManager::instance().apply(ThemeMode::light, scale);
            // Lets the new font scale reach the layout before the field is measured.
            QCoreApplication::processEvents();
            QLineEdit* field = panel.wordsField();
            QVERIFY(field->width() >= 70);
            for (const QString& text : {QString("999999999"), field->placeholderText()}) {
                field->setText(text);
                field->end(false);
                // The cursor is put at the end of the text. If the text had scrolled, the cursor
                // would sit further left than the text is wide, so a cursor at or past that width
                // means that all of it fits.
                QVERIFY2(
                    field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() >=
                        field->fontMetrics().horizontalAdvance(text),
                    qPrintable(
                        QString("%1 at %2: %3 wide").arg(text).arg(scale).arg(field->width())));
            }
        }
        ui::ThemeManager::instance().apply(ThemeMode::light, 1.0);
        panel.wordsField()->setText("123456789");
        QVERIFY(panel.summaryField()->isVisible());
        QCOMPARE(panel.summaryField()->placeholderText(), QString("Add a summary here..."));
        // Optional, so that a callback that was not called differs from one called with the empty
        // status.
        std::optional<ContentStatus> chosen;
        panel.onStatusChanged = [&](ContentStatus s) { chosen = s; };
        // Sends the signal a user's pick would send. Entry 0 is "Status...", which stands for the
        // empty status.
        emit panel.statusDropdown()->activated(0);
        QCOMPARE(chosen, std::optional(ContentStatus::empty));
    }
};

// Supplies main() with an application object, which widgets need. The moc include after it is
// required because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(LightboxTest)
#include "tst_lightbox.moc"
