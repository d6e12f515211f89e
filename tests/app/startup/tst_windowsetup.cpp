/*
 * Exercises the window and tray set-up on real widgets and on icon files written into a temporary
 * data root. The icon tests build the candidate list, put good or broken files at chosen places
 * and then compare the pick with the log, because a skipped candidate leaves its trace there. The
 * remaining tests drive a set-up object bound to a plain widget and look at the widget's state,
 * its palette or the signals sent.
 */
#include "ui/ThemeManager.h"
#include "app/startup/WindowSetup.h"
#include "data/log/Log.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

using namespace penmark;

namespace {

// A file that can't be opened reads as empty text, so a check that the log lacks an entry also
// passes when no log was written.
QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// QVERIFY returns from this helper, not from the calling test: after a failed save the test is
// marked failed but runs on.
void writeIcon(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::darkCyan);
    QVERIFY(img.save(path, "ICO"));
}

// Makes a file that exists but can't be decoded, which is a different case from a missing one.
void writeGarbage(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not an icon at all");
}

} // namespace

class WindowSetupTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and data row, also after a failed one, so the next starts with
    // the logger closed.
    void cleanup() { closeLogger(); }

    void trayIconCandidatesInOrder() {
        const QStringList c = WindowSetup::trayIconCandidates(QStringLiteral("/opt/penmark/bin"));
        QCOMPARE(c, (QStringList{"/opt/penmark/bin/app_icon.ico", "/opt/penmark/bin/data/assets/ui/app_icon.ico",
                                 "/opt/penmark/data/assets/ui/app_icon.ico"}));
    }

    void onlyTheThirdCandidateExists() {
        TempDataRoot root;
        const QStringList c = WindowSetup::trayIconCandidates(root.path() + QStringLiteral("/bin"));
        // The first two paths stay missing. The log check below shows that a missing file is
        // passed over without a warning; only an unreadable one earns it.
        writeIcon(c[2]);
        const auto picked = WindowSetup::pickTrayIcon(c);
        QVERIFY(picked);
        QCOMPARE(picked->first, c[2]);
        QVERIFY(!picked->second.isNull());
        QVERIFY(!readText(currentLogFile()).contains(QStringLiteral("tray_icon_set_failed")));
    }

    void anUnreadableCandidateIsLoggedAndTheNextTried() {
        TempDataRoot root;
        const QStringList c = WindowSetup::trayIconCandidates(root.path() + QStringLiteral("/bin"));
        writeGarbage(c[0]);
        writeIcon(c[1]);
        const auto picked = WindowSetup::pickTrayIcon(c);
        QVERIFY(picked);
        QCOMPARE(picked->first, c[1]);
        const QString log = readText(currentLogFile());
        QCOMPARE(log.count(QStringLiteral("tray_icon_set_failed")), 1);
        // With the broken file as the sole candidate there is nothing to fall back on, and the
        // result is empty instead of a null icon.
        QVERIFY(!WindowSetup::pickTrayIcon({c[0]}));
    }

    // The icons the program ships, where it looks for them, hold every
    // size a desktop asks for, and the window gets them all.
    void theShippedIconsHoldEverySize_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("window") << QStringLiteral("app_icon.ico");
        QTest::newRow("tray") << QStringLiteral("ui/app_icon.ico");
    }
    void theShippedIconsHoldEverySize() {
        QFETCH(QString, path);
        // The macro has to expand to a string literal, since it is joined to the neighbouring
        // literal at compile time.
        const QString file = QStringLiteral(PENMARK_SOURCE_DIR "/assets/") + path;
        QString error;
        const QIcon icon = WindowSetup::readIcon(file, &error);
        QVERIFY2(!icon.isNull(), qPrintable(error));
        // Compares the whole list, so an extra size or another order fails as well as a missing
        // size.
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {256, 256}}));
        // Not a blank square: the mark differs from the tile behind it.
        const QImage big = icon.pixmap(256).toImage();
        QVERIFY(big.pixelColor(128, 100) != big.pixelColor(40, 128));
    }

    void aMissingIconDoesNotKeepTheWindowHidden() {
        TempDataRoot root;
        QWidget window;
        WindowSetup setup(&window);
        setup.setUpWindow(ThemeMode::system, ui::windowBackgroundFor);
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Penmark"));
        // The window was set up with the system mode, yet the expected colour is the light one:
        // here system resolves to light.
        QCOMPARE(window.palette().color(QPalette::Window), ui::windowBackgroundFor(ThemeMode::light));
        // Tests run without the program's asset folder beside them.
        const QString log = readText(currentLogFile());
        QVERIFY(log.contains(QStringLiteral("window_icon_set_failed")));
        // Without a tray host (as offscreen), the program says so at WARN.
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            // MultilineOption lets ^ match at the start of each log line; without it only the
            // first line of the log could match.
            QRegularExpression line(QStringLiteral("^\\[WARN\\] \\[SystemTray\\] .*'no tray host'"),
                                    QRegularExpression::MultilineOption);
            QVERIFY2(line.match(log).hasMatch(), qPrintable(log));
        }
    }

    void backgroundChannelsAreRoundedBytes() {
        QColor c;
        c.setRgbF(0.5f, 0.0f, 1.0f);
        const QColor b = WindowSetup::backgroundBytes(c);
        // 0.5 * 255 = 127.5, which rounds to 128; cutting off the fraction would give 127.
        QCOMPARE(b.red(), 128);
        QCOMPARE(b.green(), 0);
        QCOMPARE(b.blue(), 255);
        QCOMPARE(b.alpha(), 255);
    }

    void aMinimisedWindowIsBroughtBack() {
        QWidget window;
        window.resize(400, 300);
        WindowSetup setup(&window);
        window.showMinimized();
        QVERIFY(window.isMinimized());
        setup.showAndFocusWindow();
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
    }

    void trayMenuEntries() {
        QWidget window;
        WindowSetup setup(&window);
        QSignalSpy settings(&setup, &WindowSetup::settingsRequested);
        QSignalSpy quit(&setup, &WindowSetup::quitRequested);
        setup.onTrayMenuEntry(QStringLiteral("show"));
        QVERIFY(window.isVisible());
        // Showing the window is handled inside the class, so neither signal may be sent for this
        // entry.
        QCOMPARE(settings.count() + quit.count(), 0);
        setup.onTrayMenuEntry(QStringLiteral("settings"));
        // No event loop runs between the call and the count, so the signal has to be sent during
        // the call itself.
        QCOMPARE(settings.count(), 1);
        setup.onTrayMenuEntry(QStringLiteral("quit"));
        QCOMPARE(quit.count(), 1);
    }
};

QTEST_MAIN(WindowSetupTest)
#include "tst_windowsetup.moc"
