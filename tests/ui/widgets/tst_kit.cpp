/*
 * Drives the shared widgets the way a user, a layout or a theme change would, and compares
 * rendered pixels, geometry, signals, accessibility data and fonts with the expected theme colours
 * and spacing. The tests share the ThemeManager singleton, and init() puts it back to one known
 * state before each run. A function ending in _data fills a table, and the function of the same
 * name runs once per row. Colours are checked in a fresh rendering through pixelAt(), while
 * leftovers of a shadow are looked for in onScreen(), since a fresh rendering would hide them.
 * Checks that depend on the event loop, such as focus, layout and repainting, poll with the QTRY
 * macros.
 */
#include "KeyboardReach.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/CardFrame.h"
#include "ui/widgets/ClickableSurface.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/Elevation.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/SearchField.h"

#include <QAccessible>
#include <QStyle>
#include <QHBoxLayout>
#include <QLabel>
#include <QGraphicsEffect>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace penmark;
using namespace penmark::ui;

namespace {

// Works in the widget's own coordinates, and the point has to lie inside the widget, because
// QImage::pixelColor() gives an invalid colour outside the image.
QColor pixelAt(QWidget& w, QPoint at) {
    QImage image(w.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined data. Filled first, a point the widget leaves unpainted reads
    // as alpha 0, which the text button's test relies on.
    image.fill(Qt::transparent);
    // Without the window background, which the style sheet paints in the
    // button's own colour.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(at);
}

// Allows 2 steps per channel for rounding in blending: a red of 100 matches 102 but not 103. Alpha
// counts too, so a transparent point is not near an opaque colour with the same red, green and
// blue.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
}

// What the window shows now: its backing store as last painted, not a
// fresh rendering.
QImage onScreen(QWidget& window) { return window.screen()->grabWindow(window.winId()).toImage(); }

// The area is in image pixels and has to lie inside both pictures. QRect's bottom() and right()
// are the last row and column inside it, hence the <= in both loops; an empty rectangle counts 0.
int changedPoints(const QImage& a, const QImage& b, const QRect& area) {
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
    return changed;
}

} // namespace

// Qt Test finds the tests through the meta-object, so a new one only has to be a private slot
// here. The names init and those ending in _data are special and are not run as tests of their
// own.
class KitTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so a test may leave the theme dark or
    // scaled, as the live theme switch does, without upsetting the next one.
    void init() { ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    void anElidedLabelCutsOnlyWhatDoesNotFit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("elided");
        QTest::newRow("fits") << QStringLiteral("Notes") << 200 << false;
        QTest::newRow("too long") << QStringLiteral("The Very Long Title of a Book in Three Volumes") << 80 << true;
        // With nothing to cut, even a width of 0 must not count as elided.
        QTest::newRow("empty") << QString() << 0 << false;
    }
    void anElidedLabelCutsOnlyWhatDoesNotFit() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, elided);
        ElidedLabel label(text);
        label.resize(width, label.sizeHint().height());
        // Qt holds back the resize event of a hidden widget until it is shown, so the label is
        // shown before its state is read.
        label.show();
        QCOMPARE(label.isElided(), elided);
        QCOMPARE(label.text(), text);
        // A cut text must fit with its ellipsis included, and the tool tip then carries the full
        // text. A label that fits has no tool tip, as it would only repeat what can be read.
        if (elided) {
            QVERIFY(label.shownText().endsWith(QStringLiteral("\u2026")));
            QVERIFY(label.fontMetrics().horizontalAdvance(label.shownText()) <= width);
            QCOMPARE(label.toolTip(), text);
        } else {
            QCOMPARE(label.shownText(), text);
            QVERIFY(label.toolTip().isEmpty());
        }
    }

    void anElidedLabelFollowsItsWidthAndText() {
        const QString title = QStringLiteral("A Title That Is Somewhat Long");
        ElidedLabel label(title);
        label.resize(label.sizeHint());
        label.show();
        QVERIFY(!label.isElided());
        // The label is visible by now, so the resize event arrives within this call and the next
        // check needs no waiting.
        label.resize(label.width() / 2, label.height());
        QVERIFY(label.isElided());
        QCOMPARE(label.toolTip(), title);
        // The width stays at half of the title's hint, which has room for five letters, so the
        // state changes because of the text alone.
        label.setText(QStringLiteral("Short"));
        QVERIFY(!label.isElided());
        QVERIFY(label.toolTip().isEmpty());
        // It can be squeezed by a layout down to the ellipsis.
        QVERIFY(label.minimumSizeHint().width() < label.fontMetrics().horizontalAdvance(QStringLiteral("Sh")));
    }

    void buttonsTakeTheirColoursAndCorners_data() {
        QTest::addColumn<bool>("destructive");
        QTest::newRow("filled") << false;
        QTest::newRow("filled, destructive") << true;
    }
    void buttonsTakeTheirColoursAndCorners() {
        QFETCH(bool, destructive);
        const ColorScheme& c = currentTheme().colors;
        FilledButton button(QStringLiteral("Create"));
        button.setDestructive(destructive);
        QCOMPARE(button.isDestructive(), destructive);
        button.resize(120, 40);
        const QColor fill = destructive ? c.error : c.primary;
        // Beside the label, inside the rounded shape.
        QVERIFY(near(pixelAt(button, QPoint(6, 20)), fill));
        // A corner of 12 leaves (2, 2) outside and (6, 6) inside.
        QVERIFY(!near(pixelAt(button, QPoint(2, 2)), fill));
        // The corner's circle has its centre at (12, 12). From there (2, 2) is about 14 away,
        // beyond the radius of 12, and (6, 6) about 8.5, well within it.
        QVERIFY(near(pixelAt(button, QPoint(6, 6)), fill));

        TextButton text(QStringLiteral("Cancel"));
        text.setDestructive(destructive);
        text.resize(120, 40);
        // At rest a text button paints no background, so the point beside its label stays
        // transparent. The destructive colour can only show in the text, which is why the palette
        // is checked next.
        QCOMPARE(pixelAt(text, QPoint(6, 20)).alpha(), 0);
        QCOMPARE(text.palette().color(QPalette::ButtonText), destructive ? c.error : c.primary);
    }

    // After a click and the pointer gone, a button is drawn in its resting
    // colour again; reached by Tab it still shows the focus.
    void aClickedButtonRestsOnceThePointerLeaves_data() {
        QTest::addColumn<bool>("filled");
        QTest::newRow("filled") << true;
        QTest::newRow("text") << false;
    }
    void aClickedButtonRestsOnceThePointerLeaves() {
        QFETCH(bool, filled);
        QWidget window;
        window.resize(400, 200);
        auto* before = new QLineEdit(&window);
        before->setGeometry(10, 10, 150, 30);
        // Both branches of the conditional need a common type. With one cast to QPushButton*, the
        // other pointer converts by itself.
        QPushButton* button = filled ? static_cast<QPushButton*>(new FilledButton(QStringLiteral("Next"), &window))
                                     : new TextButton(QStringLiteral("Back"), &window);
        button->setGeometry(10, 100, 120, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Taken before the pointer or the keyboard has touched the button; both later comparisons
        // are made against it.
        const QColor resting = pixelAt(*button, QPoint(6, 20));

        QTest::mouseMove(&window, button->geometry().center());
        QTest::mouseClick(button, Qt::LeftButton);
        // This point lies clear of the button, which covers x from 10 to 129 and y from 100 to
        // 139. The leave event comes through the event loop, so underMouse() is polled.
        QTest::mouseMove(&window, QPoint(300, 20));
        QTRY_VERIFY(!button->underMouse());
        QVERIFY(near(pixelAt(*button, QPoint(6, 20)), resting));

        // Tab order follows the order of creation, so a single Tab from the line edit lands on the
        // button. The focus has to come by a real key press, because this half is about focus
        // gained by Tab.
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(button->hasFocus());
        QVERIFY(!near(pixelAt(*button, QPoint(6, 20)), resting));
    }

    void aClickableSurfaceIsReachedAndActivatedFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void aClickableSurfaceIsReachedAndActivatedFromTheKeyboard() {
        QFETCH(int, key);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        column->addWidget(field);
        // A card of child widgets in a layout, as the screens build them.
        auto* surface = new ClickableSurface(&window);
        surface->setAccessibleName(QStringLiteral("Import Folder"));
        auto* texts = new QVBoxLayout(surface);
        texts->setContentsMargins(20, 20, 20, 20);
        auto* title = new QLabel(QStringLiteral("Import Folder"), surface);
        texts->addWidget(title);
        column->addWidget(surface);
        auto* disabled = new ClickableSurface(&window);
        disabled->setEnabled(false);
        column->addWidget(disabled);
        // Keyboard focus exists only in an active window, so without this the focus calls below
        // would have no effect yet.
        QVERIFY(test::activate(&window));
        field->setFocus();
        // The surface has to take its size from its layout: the title's height plus the margins of
        // 20 above and 20 below.
        QVERIFY(surface->sizeHint().height() >= title->sizeHint().height() + 40);

        const QList<QWidget*> chain = test::tabChain(&window);
        QVERIFY(chain.contains(surface));
        QVERIFY(!chain.contains(disabled));
        // The visible title is only a child label. Assistive tools learn that the surface can be
        // pressed from its role, and what it is called from the accessible name set above.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(surface);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Import Folder"));

        QSignalSpy clicks(surface, &QAbstractButton::clicked);
        surface->setFocus();
        // keyClick() sends a press and a release, and the pair has to give exactly one click.
        QTest::keyClick(surface, Qt::Key(key));
        QCOMPARE(clicks.count(), 1);
        // A click on a child label counts, a press released elsewhere does not.
        QTest::mouseClick(title, Qt::LeftButton);
        QCOMPARE(clicks.count(), 2);
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(5, surface->height() + 40));
        QCOMPARE(clicks.count(), 2);
    }

    void aClickableSurfaceKeepsTheCardLookAndShowsHoverAndPress() {
        const ColorScheme& c = currentTheme().colors;
        QWidget window;
        window.resize(240, 140);
        auto* card = new CardFrame(&window);
        card->setClickable(true);
        card->setGeometry(20, 20, 200, 100);
        QVERIFY(test::activate(&window));
        // The app style sheet's card rule paints it: the low container colour.
        // (Drawn as part of the window: the card's shadow effect paints it.)
        const QPoint middle(120, 70);
        const QColor base = pixelAt(window, middle);
        QVERIFY2(near(base, c.surfaceContainerLow), qPrintable(base.name(QColor::HexArgb)));
        // The centre of the card in its own coordinates. With the card at (20, 20) it is the same
        // point as (120, 70) in the window, where the pixels are read.
        const QPointF at(100, 50);
        // Sent by hand, so the hover does not depend on where the real pointer is. sendEvent()
        // returns after the card has handled the event, so the state can be read at once.
        QEnterEvent enter(at, at, card->mapToGlobal(at));
        QCoreApplication::sendEvent(card, &enter);
        QVERIFY(card->isHovered());
        QCOMPARE(card->property("hovered").toBool(), true);
        QVERIFY(!near(pixelAt(window, middle), base));
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(100, 50));
        QCOMPARE(card->property("pressed").toBool(), true);
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(100, 50));
        QCOMPARE(card->property("pressed").toBool(), false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(card, &leave);
        QVERIFY(near(pixelAt(window, middle), base));
    }

    void aClickableCardAnswersClicksAndKeys() {
        CardFrame card;
        card.resize(200, 100);
        // The spy listens across the switch: the click before setClickable(true) adds nothing,
        // then the mouse and the Space key add one each, which gives 2.
        QSignalSpy clicks(&card, &CardFrame::clicked);
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(clicks.count(), 0);
        card.setClickable(true);
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::keyClick(&card, Qt::Key_Space);
        QCOMPARE(clicks.count(), 2);
        // A press that ends outside the card is no click.
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(250, 50));
        QCOMPARE(clicks.count(), 2);
    }

    void anEmptyStateShowsItsPartsAndOneAction() {
        EmptyState empty(0xF160, QStringLiteral("Your Library is Empty"), QString());
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));
        QCOMPARE(empty.heading()->text(), QStringLiteral("Your Library is Empty"));
        // An empty body text keeps its label hidden instead of leaving a blank line, and action()
        // is null until setAction() is called.
        QVERIFY(!empty.body()->isVisible());
        QVERIFY(!empty.action());
        int first = 0, second = 0;
        empty.setAction(QStringLiteral("Import"), [&] { ++first; });
        // The second call replaces the first action. The old button has to be gone from the
        // children at once, since findChildren() would still list one that waits for a deferred
        // deletion, and the old callback must not run.
        FilledButton* action = empty.setAction(QStringLiteral("Import Documents"), [&] { ++second; });
        QCOMPARE(empty.findChildren<FilledButton*>().size(), 1);
        action->click();
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
        // The action sits under the text.
        QTRY_VERIFY(action->geometry().top() > empty.heading()->geometry().bottom());
    }

    void anEmptyStateFollowsALiveThemeSwitch() {
        EmptyState empty(0xF160, QStringLiteral("No content yet"), QStringLiteral("Import documents"));
        QCOMPARE(empty.icon()->color(), withOpacity(currentTheme().colors.primary, 0.5));
        ThemeManager::instance().apply(ThemeMode::dark, 1.0);
        QCOMPARE(empty.icon()->color(), withOpacity(ThemeManager::instance().darkTheme()->colors.primary, 0.5));
        ThemeManager::instance().apply(ThemeMode::dark, 1.5);
        empty.show();
        // The heading is 22 pixels at scale 1.0, and 22 × 1.5 = 33.
        QCOMPARE(empty.heading()->font().pixelSize(), 33);
        // A scaled size that is not whole is rounded, not dropped.
        ThemeManager::instance().apply(ThemeMode::dark, 1.2);
        // 22 × 1.2 = 26.4, which rounds to 26. QFont takes pixel sizes only as whole numbers.
        QCOMPARE(empty.heading()->font().pixelSize(), 26);
    }

    void aDialogFrameKeepsTheDialogSpacing() {
        DialogFrame frame(QStringLiteral("Rename Page"));
        auto* field = new QLineEdit();
        frame.setBody(field);
        auto* leading = new TextButton(QStringLiteral("Delete Everything"));
        auto* cancel = new TextButton(QStringLiteral("Cancel"));
        auto* rename = new FilledButton(QStringLiteral("Rename"));
        frame.addAction(cancel);
        frame.addAction(rename);
        // Added last but listed first: actions() follows the places in the row, with the leading
        // button at the left, not the order of the calls.
        frame.addLeadingAction(leading);
        // The parentheses keep the commas of the braced list from splitting the macro's arguments.
        QCOMPARE(frame.actions(), (QList<QAbstractButton*>{leading, cancel, rename}));
        // The height is exactly the hint, so no spare room can stretch the gaps measured below.
        frame.resize(548, frame.sizeHint().height());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        // Gives a widget's rectangle in the frame's coordinates, whatever container inside the
        // frame holds it.
        auto at = [&](QWidget* w) { return QRect(w->mapTo(&frame, QPoint(0, 0)), w->size()); };
        const QRect heading = at(frame.headingLabel());
        QCOMPARE(heading.topLeft(), QPoint(24, 24));
        // bottom() is the last row inside the heading, so + 1 is the first row below it, and the
        // gap of 16 starts there. In the same way the last column inside a right padding of 24 is
        // 548 - 1 - 24 = 523.
        QCOMPARE(at(field).top(), heading.bottom() + 1 + 16);
        QCOMPARE(at(field).left(), 24);
        QCOMPARE(at(field).right(), frame.width() - 1 - 24);
        QCOMPARE(at(rename).top(), at(field).bottom() + 1 + 24);
        QCOMPARE(at(rename).right(), frame.width() - 1 - 24);
        QCOMPARE(at(rename).bottom(), frame.height() - 1 - 24);
        QCOMPARE(at(rename).left(), at(cancel).right() + 1 + 8);
        QCOMPARE(at(leading).left(), 24);

        // Without a heading, the body starts at the top padding.
        frame.setHeading(QString());
        // The gap under the heading has to go along with it, or the field would stop at 40. The
        // layout is redone through the event loop, hence the polling.
        QTRY_COMPARE(at(field).top(), 24);
    }

    // The shadow reaches past the surface; when the surface goes, or only its
    // shadow does, the window shows what it showed before around it too.
    void anElevatedSurfaceLeavesNoShadowBehind_data() {
        QTest::addColumn<QString>("how");
        for (const char* how : {"hidden", "deleted", "elevation removed"}) QTest::newRow(how) << how;
    }
    void anElevatedSurfaceLeavesNoShadowBehind() {
        QFETCH(QString, how);
        QWidget window;
        window.resize(600, 400);
        auto* holder = new QWidget(&window);
        holder->setGeometry(100, 80, 400, 240);
        auto* surface = new QFrame(holder);
        surface->setAttribute(Qt::WA_StyledBackground);
        surface->setProperty("surface", QStringLiteral("card"));
        // Inside the holder of 400 by 240 this leaves 100 points free at each side and 60 above
        // and below, so the shadow falls on the holder.
        surface->setGeometry(100, 60, 200, 120);
        // A child hidden explicitly stays hidden when its window is shown, so the first picture is
        // taken without the surface.
        surface->hide();
        setElevation(surface, DialogFrame::kElevation);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage before = onScreen(window);
        surface->show();
        // The effect's bounding rectangle covers the surface and its shadow. It is worked out in
        // window coordinates now, because in the "deleted" row neither surface nor effect exists
        // afterwards.
        const QRect area = surface->graphicsEffect()->boundingRectFor(QRectF(surface->rect())).toAlignedRect()
                               .translated(surface->mapTo(&window, QPoint(0, 0)));
        QVERIFY(area.width() > surface->width());
        // Proves that the surface was really painted; otherwise the final comparison would hold
        // even if nothing had ever been shown.
        QTRY_VERIFY(changedPoints(before, onScreen(window), area) > 0);
        QRegion left = area;
        if (how == QStringLiteral("hidden")) {
            surface->hide();
        } else if (how == QStringLiteral("deleted")) {
            delete surface;
        } else {
            setElevation(surface, 0);
            // Only the shadow goes: the surface's own rectangle stays.
            left -= QRect(surface->mapTo(&window, QPoint(0, 0)), surface->size());
        }
        // Without the surface's rectangle the region is a ring, which QRegion keeps as several
        // rectangles that do not overlap. Each one is polled until its repaint has arrived.
        for (const QRect& r : left) QTRY_COMPARE(changedPoints(before, onScreen(window), r), 0);
    }

    void textSizesSurviveAMoveToAnotherParent() {
        // Built bottom-up, as screens build their pages.
        auto* frame = new DialogFrame(QStringLiteral("Rename Page"));
        auto* empty = new EmptyState(0xF160, QStringLiteral("No content yet"), QStringLiteral("Import"));
        auto* inner = new QVBoxLayout();
        inner->addWidget(frame);
        inner->addWidget(empty);
        QWidget window;
        auto* outer = new QVBoxLayout(&window);
        // Joining the inner layout to the window's gives both widgets a new parent, and the window
        // then owns them. Qt resolves fonts and style sheets anew on such a move, which is where a
        // size could get lost.
        outer->addLayout(inner);
        window.show();
        QCOMPARE(frame->headingLabel()->font().pixelSize(), 24);
        QCOMPARE(empty->heading()->font().pixelSize(), 22);
        QCOMPARE(empty->body()->font().pixelSize(), 14);
    }

    void aDialogFrameWithoutButtonsHasNoButtonRow() {
        DialogFrame frame(QStringLiteral("Deleting items..."));
        QLabel* message = frame.setMessage(QStringLiteral("Finalizing"));
        frame.show();
        QVERIFY(!frame.hasActions());
        // The row is looked up by object name and used without a null check, so it has to exist
        // even with no buttons in it; it is merely hidden.
        QVERIFY(!frame.findChild<QWidget*>(QStringLiteral("dialog_actions"))->isVisible());
        QCOMPARE(message->property("textRole").toString(), QStringLiteral("secondary"));
        QCOMPARE(message->palette().color(QPalette::WindowText), currentTheme().colors.onSurfaceVariant);
    }

    void aSearchFieldSubmitsAndClears() {
        SearchField field;
        field.setPlaceholderText(QStringLiteral("Search in log"));
        field.resize(300, SearchField::kHeight);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // The literal pins the value of kHeight, and shows that the field keeps this height once
        // it is on the screen.
        QCOMPARE(field.height(), 40);
        QSignalSpy submitted(&field, &SearchField::submitted);
        QSignalSpy changed(&field, &SearchField::textChanged);

        QTest::keyClicks(field.lineEdit(), QStringLiteral("fantasy"));
        // No clear button unless asked for.
        QVERIFY(!field.clearButton()->isVisible());
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        QCOMPARE(submitted.count(), 1);
        QCOMPARE(submitted.first().first().toString(), QStringLiteral("fantasy"));
        // Typing can report the text in several steps, so only the last signal has to carry the
        // whole word.
        QCOMPARE(changed.last().first().toString(), QStringLiteral("fantasy"));

        // The field already holds text, so the button appears at once. Clearing the text hides it
        // again although it stays enabled.
        field.setClearButtonEnabled(true);
        QVERIFY(field.clearButton()->isVisible());
        field.clearButton()->click();
        QVERIFY(field.text().isEmpty());
        QVERIFY(!field.clearButton()->isVisible());
        QCOMPARE(changed.last().first().toString(), QString());
    }

    void aSearchFieldShowsTheFocusOnItsPill() {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* other = new QLineEdit(&window);
        auto* field = new SearchField(&window);
        row->addWidget(other);
        row->addWidget(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The window may give its first focus to either field, so it is moved to the other one to
        // start from a known unfocused state.
        other->setFocus();
        QTRY_VERIFY(!field->property("focused").toBool());
        // The outer field hands the focus to its inner line edit, so the "focused" property on the
        // outer widget is what tells that the pill is to show it.
        field->setFocus();
        QTRY_VERIFY(field->lineEdit()->hasFocus());
        QVERIFY(field->property("focused").toBool());
    }
};

// Supplies main() with a QApplication and runs the slots. The .moc include after it is needed
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(KitTest)
#include "tst_kit.moc"
