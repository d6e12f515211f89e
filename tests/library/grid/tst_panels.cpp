// The book details header and the shortcut list tile.
#include "library/grid/CoverTile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace penmark;
using namespace penmark::grid;

class PanelsTest : public QObject {
    Q_OBJECT
private slots:
    void detailsHeaderModes() {
        QStringList calls;
        // The callback keeps the name by value, since the parameter is gone once record returns,
        // and the list by reference. The list is therefore declared before the header, which then
        // goes first.
        const auto record = [&](const char* name) { return [&calls, name] { calls << name; }; };
        BookDetailsHeader header({record("edit"), record("cancel"), record("save"), record("close")});
        header.resize(420, 80);
        header.setTitle(QString("A title long enough to need more than two lines in a header this narrow, ") +
                        "so that its end is cut off with an ellipsis");
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        QVERIFY(header.titleLabel()->isVisible());
        // The label breaks the title itself: one newline in its text means two lines, and the
        // ellipsis closes the second.
        QCOMPARE(header.titleLabel()->text().count('\n'), 1);
        QVERIFY(header.titleLabel()->text().endsWith(QChar(0x2026)));
        QCOMPARE(header.editButton()->toolTip(), QString("Edit details"));
        QVERIFY(!header.titleField()->isVisible() && !header.saveButton()->isVisible());
        header.editButton()->click();

        // The mode is switched from outside here; the edit button's callback merely notes its
        // name.
        header.setEditing(true);
        QVERIFY(header.titleField()->isVisible());
        QCOMPARE(header.titleField()->placeholderText(), QString("Title"));
        QVERIFY(!header.titleLabel()->isVisible() && !header.editButton()->isVisible());
        header.titleField()->setText("Changed");
        header.cancelButton()->click();
        // Cancelling calls back and leaves the typed text alone, so putting the old title back is
        // up to the owner of the header.
        QCOMPARE(header.titleField()->text(), QString("Changed"));
        header.saveButton()->click();
        QCOMPARE(header.closeButton()->toolTip(), QString("Close"));
        header.closeButton()->click();
        QCOMPARE(calls, QStringList({"edit", "cancel", "save", "close"}));
    }

    void shortcutTile() {
        // Twenty characters repeated twelve times make 240, too many for two lines at a width of
        // 360, so the subtitle has to be cut.
        ShortcutItem item{"3", IconGlyph{0xE86F, "Material Icons"}, "Code", QString("https://example.org/").repeated(12)};
        int edits = 0, deletes = 0;
        ShortcutListTile tile(item, [&] { ++edits; }, [&] { ++deletes; });
        tile.resize(360, 90);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QCOMPARE(tile.key(), QString("3"));
        QVERIFY(tile.subtitle()->text().count('\n') <= 1);
        QVERIFY(tile.subtitle()->text().endsWith(QChar(0x2026)));
        tile.editButton()->click();
        tile.deleteButton()->click();
        tile.deleteButton()->click();
        QCOMPARE(edits, 1);
        // A second click on delete calls back again: the tile does not lock itself after the
        // first.
        QCOMPARE(deletes, 2);
    }
};

QTEST_MAIN(PanelsTest)
#include "tst_panels.moc"
