/*
 * Drives the shortcut form and the icon picker as a user would: opens them over a shown window,
 * types, clicks, and compares what is on screen with what reaches the callback. askShortcut and
 * askIcon return at once and answer later through that callback, so a test first waits for the
 * presented dialog, then looks up the content widget inside it. The form test runs once for each
 * data row, first with input that must be refused and then with input that must be saved. The
 * picker test is one long run in which later searches are measured against the full count taken at
 * the start.
 */
#include "Presented.h"

#include "app/shortcuts/IconCatalogue.h"
#include "import/iconpicker/IconListModel.h"
#include "import/iconpicker/IconPickerDialog.h"
#include "import/shortcutform/ShortcutFormDialog.h"
#include "ui/Icons.h"
#include "ui/MessageDialog.h"
#include "ui/widgets/SearchField.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QtTest>

using namespace penmark;
using namespace penmark::import;

namespace {

// The newest message dialog over the window, or none.
ui::MessageDialog* lastMessage(QWidget* window) {
    const QList<ui::MessageDialog*> all = window->findChildren<ui::MessageDialog*>();
    // Qt keeps children in the order they were added, so walking backwards meets the latest dialog
    // first. Hidden ones are passed over because a closed dialog may still be a child until it is
    // deleted.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->isVisible()) return *it;
    return nullptr;
}

} // namespace

class TestShortcutForm : public QObject {
    Q_OBJECT

private slots:
    // "Save" with a field the form cannot take says why in "Error" and keeps
    // the form with what was typed; nothing reaches the caller.
    void saveRefusesAndStays_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("message");
        const QString onlyWeb = QStringLiteral(
            "Please enter a web or mail address starting with http://, https:// or mailto:");
        // Three spaces count as an unfilled label, so this row expects the same message as an
        // empty address.
        QTest::newRow("label of spaces") << "   "
                                         << "https://a.org"
                                         << "Please fill all fields";
        QTest::newRow("empty address") << "Notes"
                                       << ""
                                       << "Please fill all fields";
        QTest::newRow("file address") << "Shell"
                                      << "file:///bin/sh" << onlyWeb;
        QTest::newRow("custom scheme") << "App"
                                       << "steam://run/1" << onlyWeb;
    }
    void saveRefusesAndStays() {
        QFETCH(QString, label);
        QFETCH(QString, url);
        QFETCH(QString, message);
        QWidget window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Counts calls of the callback, whatever they carry. It must still be 0 after the refused
        // Save; an answer of nullopt would be counted too.
        int answers = 0;
        askShortcut(&window, std::nullopt, {},
                    [&answers](std::optional<ShortcutItem>) { ++answers; });
        QTRY_COMPARE(presentedTitle(), QString("Add Shortcut"));
        auto* form = presented()->findChild<ShortcutFormContent*>();
        form->labelField()->setText(label);
        form->urlField()->setText(url);
        presentedButton("Save")->click();
        QTRY_VERIFY(lastMessage(&window));
        ui::MessageDialog* said = lastMessage(&window);
        QCOMPARE(said->findChild<QLabel*>("message_title")->text(), QString("Error"));
        QCOMPARE(said->message(), message);
        said->close();
        QCOMPARE(answers, 0);
        QCOMPARE(presentedTitle(), QString("Add Shortcut"));
        QCOMPARE(form->urlField()->text(), url);

        // Mended, the same form saves; the new id is the epoch milliseconds.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        std::optional<ShortcutItem> saved;
        // Cancel ends the first dialog, and the wait lets it go before the next askShortcut.
        // Otherwise presented() could still give the old dialog, and form would point into it.
        presentedButton("Cancel")->click();
        QTRY_VERIFY(!presented());
        askShortcut(&window, std::nullopt, {},
                    [&saved](std::optional<ShortcutItem> item) { saved = item; });
        QTRY_VERIFY(presented());
        form = presented()->findChild<ShortcutFormContent*>();
        form->labelField()->setText("Notes");
        form->urlField()->setText("https://notes.example.org");
        presentedButton("Save")->click();
        QTRY_VERIFY(saved);
        QCOMPARE(saved->label, QString("Notes"));
        // The id must lie between the clock read before the dialog was filled in and the clock
        // read now. An id that is not a number turns into 0 in toLongLong and fails this first
        // bound.
        QVERIFY(saved->id.toLongLong() >= before);
        QVERIFY(saved->id.toLongLong() <= QDateTime::currentMSecsSinceEpoch());
    }

    // The picker counts what the search lets through; words spaced find the
    // name joined by "_"; nonsense shows "No icons found"; a click answers
    // the glyph's code point.
    void pickerSearch() {
        QWidget window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::optional<qint64> picked;
        bool answered = false;
        askIcon(&window, [&](std::optional<qint64> cp) {
            answered = true;
            picked = cp;
        });
        QTRY_COMPARE(presentedTitle(), QString("Select Icon"));
        auto* picker = presented()->findChild<IconPickerContent*>();
        // The glyph list is not ready as soon as the dialog is up. A total taken before loading
        // ends would be too small to measure the later searches against.
        QTRY_VERIFY(!picker->isLoading());
        const int all = picker->shownCount();
        QVERIFY(all > 1000);
        QCOMPARE(picker->countLabel()->text(), QString("%1 icons found").arg(all));
        // The magnifier at the size the kit's search box gives it, not the
        // style's small size for an icon inside a field, and the hint whole.
        auto* magnifier = picker->searchBox()->findChild<ui::icons::IconLabel*>(QStringLiteral("search_icon"));
        QVERIFY(magnifier && magnifier->isVisible());
        QCOMPARE(uint(magnifier->codePoint()), uint(ui::SearchField::kSearchIcon));
        QVERIFY(magnifier->pixelSize() >= 20);
        QVERIFY(magnifier->width() >= 20 && magnifier->height() >= 20);
        QVERIFY(picker->searchBox()->hintShown());

        picker->searchField()->setText("arrow back");
        // Checked without a wait, so the filter has to be applied by the time setText returns.
        QVERIFY(picker->shownCount() < all);
        QCOMPARE(picker->countLabel()->text(), QString("%1 icons found").arg(picker->shownCount()));
        QStringList names;
        // A default QModelIndex is invalid, which makes it the mark for "not found". If no row is
        // named arrow_back, the check after the loop fails and prints the names that were shown.
        QModelIndex arrowBack;
        QAbstractItemModel* shown = picker->grid()->model();
        for (int r = 0; r < shown->rowCount(); ++r) {
            const QModelIndex i = shown->index(r, 0);
            names << i.data(IconListModel::kNameRole).toString();
            if (names.last() == "arrow_back") arrowBack = i;
        }
        QVERIFY2(arrowBack.isValid(), qPrintable(names.join(',')));
        QVERIFY(!picker->showsNoIcons());

        picker->searchField()->setText("zzqxv nothing");
        QVERIFY(picker->showsNoIcons());
        QCOMPARE(picker->findChild<QLabel*>("no_icons")->text(), QString("No icons found"));

        picker->searchField()->setText("arrow back");
        QTRY_VERIFY(picker->grid()->isVisible());
        // The row is looked up again because a plain QModelIndex holds only until its model
        // changes, and two searches have run since the first lookup.
        for (int r = 0; r < shown->rowCount(); ++r)
            if (shown->index(r, 0).data(IconListModel::kNameRole).toString() == "arrow_back")
                arrowBack = shown->index(r, 0);
        // visualRect gives viewport coordinates, so the row has to be scrolled into view first; a
        // click at a point outside the viewport would miss it.
        picker->grid()->scrollTo(arrowBack);
        QTest::mouseClick(picker->grid()->viewport(), Qt::LeftButton, {},
                          picker->grid()->visualRect(arrowBack).center());
        QTRY_VERIFY(answered);
        QCOMPARE(picked,
                 std::optional<qint64>(arrowBack.data(IconListModel::kCodePointRole).toLongLong()));
        // The check above would also pass if the model and the callback shared one wrong value.
        // This fixed number ties the answer to the glyph itself.
        QCOMPARE(*picked, qint64(0xE5C4));
    }
};

// Widgets need a QApplication, which this macro creates. The .moc include below it is needed
// because a Q_OBJECT class declared in a .cpp file has its generated code compiled in here.
QTEST_MAIN(TestShortcutForm)
#include "tst_shortcutform.moc"
