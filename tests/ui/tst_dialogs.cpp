#include "NextModal.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/MessageDialog.h"
#include "ui/ThemeManager.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using namespace penmark;
using namespace penmark::ui;

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    void messageDialogShowsTheTypesIconAndColour_data() {
        QTest::addColumn<MessageType>("type");
        QTest::addColumn<uint>("glyph");
        QTest::addColumn<QColor>("colour");
        const ColorScheme& c = currentTheme().colors;
        QTest::newRow("info") << MessageType::info << uint(icons::info) << c.primary;
        QTest::newRow("success") << MessageType::success << uint(icons::checkCircle) << QColor("#4CAF50");
        QTest::newRow("error") << MessageType::error << uint(icons::error) << c.error;
        QTest::newRow("warning") << MessageType::warning << uint(icons::warning) << QColor("#FF9800");
    }
    void messageDialogShowsTheTypesIconAndColour() {
        QFETCH(MessageType, type);
        QFETCH(uint, glyph);
        QFETCH(QColor, colour);
        const QString longText = QStringLiteral("word ").repeated(200);
        MessageDialog dialog(QStringLiteral("Success"), longText, type);
        QCOMPARE(uint(dialog.iconCodePoint()), glyph);
        QCOMPARE(dialog.iconColor(), colour);
        auto* icon = dialog.findChild<icons::IconLabel*>();
        QVERIFY(icon);
        QCOMPARE(uint(icon->codePoint()), glyph);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("message_title"))->text(), QStringLiteral("Success"));
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
        // A long message wraps inside the dialog.
        dialog.show();
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("message_text"))->wordWrap());
        QVERIFY(dialog.width() <= 560);
        dialog.okButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    void aNoticeForAScreenNoLongerShownIsDropped() {
        auto* screen = new QWidget();
        screen->show();
        bool opened = false;
        onNextModal([&](QWidget* w) {
            opened = true;
            QCOMPARE(static_cast<MessageDialog*>(w)->message(), QStringLiteral("Path copied to clipboard"));
        });
        showMessageDialog(screen, QStringLiteral("Success"), QStringLiteral("Path copied to clipboard"),
                          MessageType::success);
        QVERIFY(opened);

        screen->hide();
        // Returns at once: nothing is shown for a hidden screen.
        showMessageDialog(screen, QStringLiteral("Success"), QStringLiteral("late"), MessageType::success);
        delete screen;
        showMessageDialog(nullptr, QStringLiteral("Success"), QStringLiteral("gone"), MessageType::success);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void widthClasses_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("medium");
        QTest::addColumn<int>("dialogWidth");
        QTest::newRow("599") << 599 << false << false << 599;
        QTest::newRow("600") << 600 << false << true << 480;
        QTest::newRow("899") << 899 << false << true << 719;
        QTest::newRow("900") << 900 << true << false << 500;
        QTest::newRow("2000") << 2000 << true << false << 500;
    }
    void widthClasses() {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(bool, medium);
        QFETCH(int, dialogWidth);
        QCOMPARE(isWideLayout(width), wide);
        QCOMPARE(isMediumLayout(width), medium);
        QCOMPARE(adaptiveDialogWidth(width), dialogWidth);
    }

    void presenterPicksDialogOrSheetByWindowWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("899 sheet") << 899 << true;
        QTest::newRow("900 dialog") << 900 << false;
        QTest::newRow("1600 dialog") << 1600 << false;
    }
    void presenterPicksDialogOrSheetByWindowWidth() {
        QFETCH(int, width);
        QFETCH(bool, sheet);
        QWidget window;
        window.resize(width, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* content = new QLabel(QStringLiteral("All Tags"));
        auto* ok = new QPushButton(QStringLiteral("OK"));
        QObject::connect(ok, &QPushButton::clicked, ok, [ok] { AdaptiveDialogPresenter::closeFrom(ok, 7); });
        bool checked = false;
        QTimer::singleShot(0, [&] {
            QCOMPARE(AdaptiveDialogPresenter::currentIsSheet(), sheet);
            QWidget* surface = AdaptiveDialogPresenter::current();
            QVERIFY(surface);
            if (sheet) {
                QWidget* panel = surface->findChild<QWidget*>(QStringLiteral("adaptive_sheet"));
                QCOMPARE(panel->height(), static_cast<int>(800 * 0.9));
                QCOMPARE(panel->width(), width);
            } else {
                QCOMPARE(surface->findChild<QWidget*>(QStringLiteral("dialog_content"))->width(), 500);
            }
            checked = true;
            ok->click();
        });
        const auto result = AdaptiveDialogPresenter::present(QStringLiteral("All Tags"), &window, content, {ok});
        QVERIFY(checked);
        QVERIFY(result.has_value());
        QCOMPARE(result->toInt(), 7);
    }

    void aSheetWithoutActionsHasNoActionRowAndClosesWithoutAValue() {
        QWidget window;
        window.resize(700, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool checked = false;
        QTimer::singleShot(0, [&] {
            QWidget* surface = AdaptiveDialogPresenter::current();
            QVERIFY(surface);
            QWidget* panel = surface->findChild<QWidget*>(QStringLiteral("adaptive_sheet"));
            QVERIFY(panel->findChildren<QPushButton*>().isEmpty());
            surface->findChild<QAbstractButton*>(QStringLiteral("sheet_close"))->click();
            checked = true;
        });
        const auto result =
            AdaptiveDialogPresenter::present(QStringLiteral("All Tags"), &window, new QLabel(QStringLiteral("x")));
        QVERIFY(checked);
        QVERIFY(!result.has_value());
    }
};

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
