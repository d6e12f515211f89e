/*
 * Checks how a book's tags are shown, removed and added, through the panel itself, its "All Tags"
 * dialog and the prompt for a new name. The panel does not keep the list on its own account: a
 * test hands it the tags with setInputs, hears of changes through onRemove and onAdd, and hands
 * the changed list back where the display should follow. Dialogs open and close over the event
 * loop, so the tests wait for them, while chips and labels are compared straight after setInputs.
 */
#include "import/tags/BookTagsPanel.h"
#include "import/tags/TagNamePrompt.h"
#include "Presented.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace penmark::import;

namespace {

// Numbering starts at 1, so tags(9) runs from "tag1" to "tag9" and tags(0) is empty.
QStringList tags(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i) out << QStringLiteral("tag%1").arg(i);
    return out;
}

QWidget* openPresentation() { return presented(); }

} // namespace

class TagsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows sit on both sides of the limit of eight. Nine tags leave one over, hence "+1";
    // twelve leave 12 - 8 = 4, hence "+4".
    void eightShowInlineTheRestBehindPlus_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("chips");
        QTest::addColumn<QString>("more");
        QTest::newRow("none") << 0 << 0 << "";
        QTest::newRow("eight") << 8 << 8 << "";
        QTest::newRow("nine") << 9 << 8 << "+1";
        QTest::newRow("twelve") << 12 << 8 << "+4";
    }
    void eightShowInlineTheRestBehindPlus() {
        QFETCH(int, count);
        QFETCH(int, chips);
        QFETCH(QString, more);
        BookTagsPanel panel;
        // The leading flag is the edit mode. With false the panel shows the first list; with true,
        // as in the tests below, it shows the second, the one being edited.
        panel.setInputs({false, tags(count), {}});
        QCOMPARE(panel.tagChips().size(), chips);
        // Up to eight tags there is no plus chip and moreChip() is null. That case becomes an
        // empty string, which compares equal to the "" in the rows.
        QCOMPARE(panel.moreChip() ? panel.moreChip()->text() : QString(), more);
        // isHidden is asked rather than isVisible because this panel is never shown, and a child
        // of an unshown widget is not visible whatever its own setting.
        QCOMPARE(panel.emptyLabel()->isHidden(), count > 0);
        QCOMPARE(panel.emptyLabel()->text(), QStringLiteral("No tags yet."));
    }

    void plusOpensAllTags() {
        QWidget window;
        window.resize(1000, 700);
        auto* panel = new BookTagsPanel(&window);
        panel->setInputs({false, tags(9), {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        panel->moreChip()->click();
        QTRY_VERIFY(openPresentation());
        QCOMPARE(presentedTitle(), QStringLiteral("All Tags"));
        QWidget* list = panel->allTagsList();
        QVERIFY(list);
        QCOMPARE(list->findChildren<QFrame*>("book_tag_chip").size(), 9);
        // View mode: no delete marks, here or inline.
        QVERIFY(list->findChildren<QToolButton*>("book_tag_delete").isEmpty());
        QVERIFY(panel->findChildren<QToolButton*>("book_tag_delete").isEmpty());
        QVERIFY(panel->addChip()->isHidden());
        auto* close = openPresentation()->findChild<QPushButton*>("all_tags_close");
        QVERIFY(close);
        close->click();
        QTRY_VERIFY(!openPresentation());
    }

    void removingEveryTagInAllTagsClosesIt() {
        QWidget window;
        window.resize(1000, 700);
        auto* panel = new BookTagsPanel(&window);
        BookTagsInputs in{true, {}, tags(9)};
        // Plays the part of the panel's owner: a removal is only reported, so the list is changed
        // here and handed back before the click returns.
        panel->onRemove = [&](const QString& t) {
            in.edited.removeAll(t);
            panel->setInputs(in);
        };
        panel->setInputs(in);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Nine tags are being edited, but the ninth is behind the plus chip, so eight delete marks
        // are inline.
        QCOMPARE(panel->findChildren<QToolButton*>("book_tag_delete").size(), 8);
        panel->openAllTags();
        QTRY_VERIFY(openPresentation());
        QPointer<QWidget> list = panel->allTagsList();
        const auto marks = list->findChildren<QToolButton*>("book_tag_delete");
        QCOMPARE(marks.size(), 9);
        // The marks were gathered once and are clicked through the saved pointers, so removing one
        // tag must not delete the marks of the tags that stay. Eight clicks take away tag1 to
        // tag8; with tag9 left the dialog has to stay open.
        for (int i = 0; i < 8; ++i) marks[i]->click();
        QCOMPARE(in.edited, QStringList{"tag9"});
        QVERIFY(openPresentation());
        marks[8]->click();
        QVERIFY(in.edited.isEmpty());
        QTRY_VERIFY(!openPresentation());
        // Editing with nothing left: "Add Tag" above "No tags yet.".
        QVERIFY(!panel->addChip()->isHidden());
        QVERIFY(!panel->emptyLabel()->isHidden());
    }

    void theAddTagPromptTrims_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("spaces only") << "   " << QStringList{};
        QTest::newRow("padded") << "  poetry  " << QStringList{"poetry"};
    }
    void theAddTagPromptTrims() {
        QFETCH(QString, typed);
        QFETCH(QStringList, added);
        QWidget window;
        window.resize(1000, 700);
        auto* panel = new BookTagsPanel(&window);
        // A list rather than a single string, so that a name reported twice would fail the
        // comparison at the end.
        QStringList got;
        panel->onAdd = [&](const QString& t) { got << t; };
        panel->setInputs({true, {}, {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        panel->addChip()->click();
        QTRY_VERIFY(openPresentation());
        QWidget* prompt = openPresentation();
        QCOMPARE(presentedTitle(), QStringLiteral("Add Tag"));
        auto* field = prompt->findChild<QLineEdit*>("tag_name_field");
        QCOMPARE(field->placeholderText(), QStringLiteral("Enter tag name"));
        // Sends key events to the field, spaces included, so the text arrives as typed input
        // rather than through setText.
        QTest::keyClicks(field, typed);
        prompt->findChild<QPushButton*>("tag_name_add")->click();
        if (added.isEmpty()) {
            // A blank name keeps the prompt open; Cancel answers nothing.
            QVERIFY(openPresentation());
            prompt->findChild<QPushButton*>("tag_name_cancel")->click();
        }
        QTRY_VERIFY(!openPresentation());
        // For the blank row this is read after Cancel, so it covers both the refused Add and the
        // cancelling: neither may call onAdd.
        QCOMPARE(got, added);
    }

    void enterSubmitsThePrompt() {
        QWidget window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::optional<QString> answer;
        // answer is empty both before the callback runs and when it brings no name, so a separate
        // flag tells when to stop waiting.
        bool answered = false;
        askTagName(&window, [&](const std::optional<QString>& t) {
            answer = t;
            answered = true;
        });
        QTRY_VERIFY(openPresentation());
        auto* field = openPresentation()->findChild<QLineEdit*>("tag_name_field");
        QTest::keyClicks(field, " saga ");
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(answered);
        QCOMPARE(answer, std::optional<QString>("saga"));
    }
};

QTEST_MAIN(TagsTest)
#include "tst_tags.moc"
