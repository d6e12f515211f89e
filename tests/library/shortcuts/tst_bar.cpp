/*
 * Drives the shortcuts strip, its editor, the settings switch and the onboarding steps as real
 * widgets, most of them over a library database. A test puts its database into a Container, acts
 * through clicks or the editor's list model, and reads the result from the bar's buttons, the
 * stored settings row or a second connection. Opening a dialog doesn't block, so steps wait with
 * the QTRY_ macros until the expected dialog is presented before touching it. Containers are
 * declared after their database and bars after their container, so they are destroyed in the
 * reverse order.
 */
#include "Presented.h"
#include "TestLibrary.h"

#include "app/shell/AppRoot.h"
#include "app/shell/HomeEntries.h"
#include "app/shortcuts/Shortcuts.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/settings/Settings.h"
#include "editing/EditingPages.h"
#include "import/shortcutform/ShortcutFormDialog.h"
#include "library/LibraryPages.h"
#include "library/onboarding/OnboardingStepPage.h"
#include "library/onboarding/OnboardingTutorial.h"
#include "library/shortcuts/ShortcutListModel.h"
#include "library/shortcuts/ShortcutsBar.h"
#include "library/shortcuts/ShortcutsEditorDialog.h"
#include "ui/ThemeManager.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace penmark;
using namespace penmark::library;

namespace {

// Reads the buttons afresh on each call, since saving or resizing can change which slots exist.
// The texts come in slot order, so last() is the lowest shown shortcut.
QStringList tooltips(const ShortcutsBar& bar) {
    QStringList out;
    for (QToolButton* b : bar.slotButtons()) out << b->toolTip();
    return out;
}

// Renders the icon at the button's own size, so two buttons are compared by what they draw and not
// by a stored code point.
QImage glyphImage(const QToolButton* b) { return b->icon().pixmap(b->iconSize()).toImage(); }

// A library with its shortcuts loaded and a shown window to open the editor on.
struct EditorRig {
    // Member order matters: the container needs the database, the manager is a reference obtained
    // from the container, and the window is destroyed first.
    TestLibrary lib;
    state::Container c{{state::overrideDatabase(lib.db())}};
    shortcuts::ShortcutsManager& manager = c.read(shortcuts::shortcutsManagerProvider);
    QWidget window;
    EditorRig() {
        // Loaded before any test asks for manager.shortcuts(), so the editor opens on the default
        // five rather than an unloaded list.
        manager.load();
        window.resize(1000, 700);
        window.show();
    }
};

// The contrast ratio of two colours (1 to 21), as text legibility counts it.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB gamma: a straight line for very dark values, a power curve above. The
        // weights below add up to 1, so white has luminance 1 and black 0.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Putting the lighter colour on top makes the argument order irrelevant. Black and white give
    // 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestBar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The theme is shared by the whole process; aChosenRowStaysReadable later reads its text
        // colour from it.
        ui::ThemeManager::instance().apply(ThemeMode::light, 1.0);
        library::registerPages();
        editing::registerPages();
    }

    // No load() is called here: the bar brings in the defaults itself, so the test has to wait for
    // isLoading() to end before reading the slots.
    void stripWithDefaultsAndSlotsByHeight() {
        TestLibrary lib;
        state::Container c({state::overrideDatabase(lib.db())});
        ShortcutsBar bar(c);
        bar.resize(56, 56 + 400);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.width(), 56);
        QCOMPARE(bar.editButton()->toolTip(), QString("Edit Shortcuts"));
        QTRY_VERIFY(!bar.isLoading());
        QStringList tips;
        for (QToolButton* b : bar.slotButtons()) tips << b->toolTip();
        QCOMPARE(tips, QStringList({"Google", "Documentation", "GitHub", "Notes", "Email"}));

        QList<ShortcutItem> ten;
        for (int i = 0; i < 10; ++i)
            ten << ShortcutItem{QString::number(i), IconGlyph{0xE157}, "L" + QString::number(i), "https://a.org"};
        c.read(shortcuts::shortcutsManagerProvider).save(ten);
        // At a height of 456 only six of the ten saved shortcuts have room; at 856 all ten appear,
        // so the rest were held back, not dropped. The save shows at once, while the resize is
        // waited for.
        QCOMPARE(bar.slotButtons().size(), 6);
        bar.resize(56, 56 + 800);
        QTRY_COMPARE(bar.slotButtons().size(), 10);
    }

    void editorSavesTheNewOrderAndCancelStoresNothing() {
        EditorRig rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        auto& manager = rig.manager;
        QWidget& window = rig.window;
        TestLibrary& lib = rig.lib;
        auto save = [&manager](const QList<ShortcutItem>& l) { manager.save(l); };

        askEditShortcuts(&window, manager.shortcuts(), save);
        QTRY_COMPARE(presentedTitle(), QString("Edit Shortcuts"));
        auto* editor = presented()->findChild<ShortcutsEditorContent*>();
        // The target is an insertion place counted before the row is taken out: moving 0 to 3 in
        // 1, 2, 3, 4, 5 puts "1" in front of "4" and gives 2, 3, 1, 4, 5.
        editor->model()->move(0, 3); // the first row dropped below the third
        editor->model()->remove(4);
        presentedButton("Cancel")->click();
        QTRY_VERIFY(!presented());
        // No row exists at all, so neither loading the defaults nor cancelling writes the setting.
        QVERIFY(!readSettingRow(lib.db(), shortcuts::kShortcutsSettingKey));

        // Opened again from the manager's list. The same move must give the order checked below,
        // with "5" still there, which also shows that the cancelled edits never reached the
        // manager.
        askEditShortcuts(&window, manager.shortcuts(), save);
        QTRY_VERIFY(presented());
        // Looked up again because the earlier pointer belonged to the dialog that was cancelled.
        editor = presented()->findChild<ShortcutsEditorContent*>();
        editor->model()->move(0, 3);
        presentedButton("Save")->click();
        QTRY_VERIFY(!presented());
        const auto row = readSettingRow(lib.db(), shortcuts::kShortcutsSettingKey);
        QVERIFY(row);
        QStringList ids;
        for (const QJsonValue& v : QJsonDocument::fromJson(row->toUtf8()).array()) {
            // QJsonObject returns its keys sorted, so this checks the exact set of stored fields
            // whatever order they were written in.
            QCOMPARE(v.toObject().keys(), QStringList({"icon", "id", "label", "url"}));
            ids << v.toObject().value("id").toString();
        }
        QCOMPARE(ids, QStringList({"2", "3", "1", "4", "5"}));
    }

    // A row clicked in the focused list keeps its texts readable on the
    // selection colour.
    void aChosenRowStaysReadable() {
        EditorRig rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        auto& manager = rig.manager;
        QWidget& window = rig.window;
        // The save callback is left empty because this test leaves by "Cancel".
        askEditShortcuts(&window, manager.shortcuts(), {});
        QTRY_COMPARE(presentedTitle(), QString("Edit Shortcuts"));
        QListView* list = presented()->findChild<ShortcutsEditorContent*>()->list();
        const QRect row = list->visualRect(list->model()->index(1, 0));
        // Clicks near the row's top edge, away from its middle. The same point is sampled below as
        // the background, so it has to stay clear of the texts.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.center().x(), row.top() + 4));
        QTRY_VERIFY(list->selectionModel()->isRowSelected(1, {}));
        // A list can paint its selection differently without focus, so focus is settled before the
        // picture is taken.
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        const QImage shot = list->viewport()->grab().toImage();
        const QColor background = shot.pixelColor(row.center().x(), row.top() + 4);
        // 4.5 is the WCAG AA minimum for normal text. Only the background is sampled; the text
        // colour is taken from the theme, so a delegate painting in another colour needs this line
        // changed too.
        QVERIFY2(contrast(background, ui::currentTheme().colors.onSurface) >= 4.5, qPrintable(background.name()));
        presentedButton("Cancel")->click();
        QTRY_VERIFY(!presented());
    }

    void failedSaveKeepsTheEditorOpen() {
        QWidget window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<ShortcutItem> list{{"1", IconGlyph{0xE157}, "A", "https://a.org"}};
        // The callback throws in place of a real write, so the test needs no database. The
        // exception must be caught behind the "Save" button and leave the editor present.
        askEditShortcuts(&window, list, [](const QList<ShortcutItem>&) { throw std::runtime_error("disk full"); });
        QTRY_VERIFY(presented());
        presentedButton("Save")->click();
        QTRY_VERIFY(presented()->findChild<ShortcutsEditorContent*>());
        QVERIFY(presentedTitle() == "Edit Shortcuts" || window.findChild<QDialog*>());
    }

    // "Add Shortcut" in the editor, then "Save": the library read afresh
    // gives a bar with the new shortcut last, drawn with the icon chosen.
    void aShortcutAddedInTheEditorIsOnTheBarAfterARestart() {
        TestLibrary lib;
        // Declared outside the block so the picture outlives the first bar, which goes with its
        // window at the closing brace.
        QImage chosen;
        {
            state::Container c({state::overrideDatabase(lib.db())});
            QWidget window;
            window.resize(1000, 800);
            auto* row = new QHBoxLayout(&window);
            row->addStretch(1);
            // The window owns the bar and is declared after the container, so the bar is gone
            // before the container it reads from.
            auto* bar = new ShortcutsBar(c, &window);
            row->addWidget(bar);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_VERIFY(!bar->isLoading());
            bar->editButton()->click();
            QTRY_COMPARE(presentedTitle(), QString("Edit Shortcuts"));
            // The form opens over the editor and its "Save" leads back there. Only the editor's
            // own "Save", further down, closes the editor, and the bar is checked after that.
            presented()->findChild<ShortcutsEditorContent*>()->addButton()->click();
            QTRY_COMPARE(presentedTitle(), QString("Add Shortcut"));
            auto* form = presented()->findChild<import::ShortcutFormContent*>();
            form->labelField()->setText("Back Issues");
            form->urlField()->setText("https://back.example.org");
            form->setIconCodePoint(0xE5C4);
            presentedButton("Save")->click();
            QTRY_COMPARE(presentedTitle(), QString("Edit Shortcuts"));
            // The new row, last, is brought into view.
            const auto* editor = presented()->findChild<ShortcutsEditorContent*>();
            // Row 5 is the sixth, directly after the five defaults.
            const QModelIndex added = editor->model()->index(5);
            QCOMPARE(editor->list()->currentIndex(), added);
            QTRY_VERIFY(editor->list()->viewport()->rect().contains(editor->list()->visualRect(added)));
            presentedButton("Save")->click();
            QTRY_VERIFY(!presented());
            // Waiting for the count first makes last() below refer to the new shortcut and not to
            // "Email".
            QTRY_COMPARE(tooltips(*bar).size(), 6);
            QCOMPARE(tooltips(*bar).last(), QString("Back Issues"));
            chosen = glyphImage(bar->slotButtons().last());
        }
        // Another connection to the same file, as a new start opens it.
        AppDatabase reopened(lib.root().path() + "/library.db");
        state::Container c({state::overrideDatabase(reopened)});
        ShortcutsBar bar(c);
        bar.resize(56, 800);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QTRY_VERIFY(!bar.isLoading());
        QCOMPARE(tooltips(bar), QStringList({"Google", "Documentation", "GitHub", "Notes", "Email", "Back Issues"}));
        QCOMPARE(c.read(shortcuts::shortcutsManagerProvider).shortcuts().last().icon.codePoint, qint64(0xE5C4));
        // Equal pixels need the same icon size and theme as before, so this also fails if the icon
        // is stored properly but drawn differently.
        QCOMPARE(glyphImage(bar.slotButtons().last()), chosen);
    }

    // The switch in Settings takes the strip away and brings it back; the
    // page shown stays the same one, only wider.
    void theSettingsSwitchHidesTheBarAndKeepsThePage() {
        TestLibrary lib;
        state::Container c({state::overrideDatabase(lib.db())});
        shell::AppRoot root;
        root.resize(1280, 800);
        root.bind(c);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // Opens the page by its action id, which relies on the pages registered in initTestCase.
        QVERIFY(shell::runHomeAction(c, QStringLiteral("settings")));
        QTRY_COMPARE(root.shell()->currentPage()->objectName(), QString("settings-page"));
        QTRY_VERIFY(root.shell()->isShortcutsBarShown());
        auto* bar = root.findChild<ShortcutsBar*>();
        QVERIFY(bar && bar->isVisible());
        // A QPointer turns null if the page is deleted, so the comparisons with page.data() below
        // fail if the switch rebuilds the page instead of keeping it.
        QPointer<QWidget> page = root.shell()->currentPage();
        // Measured while the strip is still shown, as the base for the check that the page grew.
        const int width = page->width();

        auto* toggle = page->findChild<QCheckBox*>("show_shortcuts_bar");
        QVERIFY(toggle && toggle->isChecked());
        toggle->click();
        QTRY_VERIFY(!root.shell()->isShortcutsBarShown());
        // The strip is hidden, not deleted: the same pointer is used again once the second click
        // brings it back.
        QVERIFY(!bar->isVisible());
        QCOMPARE(root.shell()->currentPage(), page.data());
        QTRY_VERIFY(page->width() > width);

        toggle->click();
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(root.shell()->currentPage(), page.data());
    }

    void tutorialSteps() {
        OnboardingTutorial t;
        t.resize(1280, 800);
        // Attached before the first click, so the count of 1 after the loop also proves that the
        // two "Next" clicks didn't ask to close.
        QSignalSpy closed(&t, &OnboardingTutorial::closeRequested);
        const QStringList titles{"Welcome to Penmark", "Import Your Content", "Organize with Sections"};
        // Each pass checks a step and then clicks forward, so i and currentStep() advance
        // together. The third click is on "Get Started" and ends the tutorial.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(t.currentStep(), i);
            QCOMPARE(t.stepPage(i)->title(), titles[i]);
            QCOMPARE(t.backButton()->isEnabled(), i > 0);
            QCOMPARE(t.forwardButton()->text(), QString(i == 2 ? "Get Started" : "Next"));
            t.forwardButton()->click();
        }
        QCOMPARE(closed.count(), 1);
        // Pages can be read by index without being the current step; this one is read after the
        // tutorial has moved past it.
        QCOMPARE(t.stepPage(1)->description(),
                 QString("Add individual documents or import entire folders at once. We support DOCX, TXT, PDF, MD, "
                         "and more."));
    }
};

QTEST_MAIN(TestBar)
#include "tst_bar.moc"
