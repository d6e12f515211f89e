/*
 * Checks which links, files and folders get handed to the desktop, and what happens when a request
 * is refused. Most tests swap in a recording opener before each run, call the free functions and
 * compare the recorded calls with the links reported as refused. The file manager tests build a
 * system opener directly and let it talk to a fake service on a private D-Bus daemon, which is
 * started once for the whole class. Service and client use separate named connections to that
 * daemon.
 */
#include "app/startup/PlatformLog.h"
#include "data/log/Log.h"
#include "platform/Desktop.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace penmark;
using namespace penmark::platform;

namespace {

// A file that cannot be opened reads as empty text, so a log that was never written shows up as
// zero matching lines.
QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A file manager on the test's own bus: it writes down what it was asked to
// show, or answers with an error.
class FakeFileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
    // Read on every call, so a test can switch the answer from success to error while the service
    // stays registered.
    bool fails = false;

public slots:
    // Qt exports the slot under its own name with its parameter types, here a string list and a
    // string, so changing either would stop callers from finding it.
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        if (fails) {
            // This works only while a D-Bus call is being handled. It also suppresses the normal
            // empty reply, and the URIs of a failed call never reach the list.
            sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show"));
            return;
        }
        shown << uris;
    }
};

} // namespace

class LinksTest : public QObject {
    Q_OBJECT

    RecordingDesktopOpener* m_opener = nullptr;
    QStringList m_refusals;
    // Holds the bus configuration and socket. Declared before the process, so it is destroyed
    // after it.
    QTemporaryDir m_busDir;
    QProcess m_bus;
    QString m_busAddress;

    // A session bus of the test's own, so neither the machine's bus nor a
    // file manager installed on it takes part.
    void startBus() {
        QFile config(m_busDir.filePath("bus.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                                    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                                    "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                                    "<auth>EXTERNAL</auth><policy context=\"default\">"
                                    "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                    "</policy></busconfig>")
                         .arg(m_busDir.filePath("bus"))
                         .toUtf8());
        // Closing flushes the buffered text to disk, which must happen before the daemon reads the
        // file.
        config.close();
        // Without forking, the daemon stays a direct child that cleanupTestCase can kill. It
        // prints its address on standard output, where readLine picks it up.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                     QStringLiteral("--config-file=") + config.fileName()});
        QVERIFY2(m_bus.waitForStarted(), "dbus-daemon did not start");
        QVERIFY(m_bus.waitForReadyRead(5000));
        m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
        QVERIFY(!m_busAddress.isEmpty());
    }

    // A failed connection is only logged and still returned. The name identifies the connection
    // within the process: asking again for a name in use gives back the existing connection.
    QDBusConnection busConnection(const QString& name) {
        QDBusConnection c = QDBusConnection::connectToBus(m_busAddress, name);
        if (!c.isConnected()) qWarning("%s", qPrintable(c.lastError().message()));
        return c;
    }

private slots:
    void initTestCase() { startBus(); }

    void cleanupTestCase() {
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void init() {
        auto opener = std::make_unique<RecordingDesktopOpener>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        m_opener = opener.get();
        installDesktopOpener(std::move(opener));
        m_refusals.clear();
        setLinkRefusalNotice([this](const QString& link, const QString&) { m_refusals << link; });
    }

    // Runs even when a check ended the test early, so the notice capturing this object does not
    // stay installed between tests.
    void cleanup() {
        setLinkRefusalNotice({});
        closeLogger();
    }

    void onlyWebAndMailLinksOpen_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://x.org" << true;
        QTest::newRow("mailto") << "mailto:a@b.c" << true;
        QTest::newRow("http, upper-case scheme") << "HTTP://x.org/a?b=c" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:x" << false;
        QTest::newRow("ftp") << "ftp://h/f" << false;
        QTest::newRow("windows program") << "C:\\x.exe" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("web without a host") << "https://" << false;
        QTest::newRow("mail without an address") << "mailto:" << false;
        QTest::newRow("no scheme") << "x.org" << false;
    }
    void onlyWebAndMailLinksOpen() {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QCOMPARE(openLink(link), opens);
        if (opens) {
            QCOMPARE(m_opener->calls, QStringList{"open " + QUrl(link).toString()});
            QVERIFY(m_refusals.isEmpty());
        } else {
            QVERIFY(m_opener->calls.isEmpty());
            // A refused link is reported exactly as given. For the empty link that means a list
            // with one empty string, not an empty list.
            QCOMPARE(m_refusals, QStringList{link});
        }
    }

    void aLinkTheDesktopRefusesReportsFalse() {
        // The opener is still called once here, unlike a link with a forbidden scheme, which never
        // reaches it.
        m_opener->answer = false;
        QVERIFY(!openLink(QStringLiteral("https://x.org")));
        QCOMPARE(m_opener->calls.size(), 1);
    }

    void theProgramLogsARefusalAtWarn() {
        TempDataRoot root;
        bindPlatformLog();
        QVERIFY(!openLink(QStringLiteral("javascript:alert(1)")));
        const QString log = readText(currentLogFile());
        const auto lines = log.split('\n').filter(QStringLiteral("link_refused"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("[WARN]")) && lines[0].contains(QStringLiteral("javascript:alert(1)")),
                 qPrintable(lines[0]));
        QVERIFY(m_opener->calls.isEmpty());
    }

    void filesAndFoldersGoThroughTheOpener() {
        TempDataRoot root;
        const QString folder = root.path() + QStringLiteral("/My Books");
        const QString file = folder + QStringLiteral("/draft one.docx");
        QVERIFY(openWithSystem(file));
        QVERIFY(openWithSystem(folder));
        QVERIFY(showInFolder(file));
        // Empty paths give false and leave no trace: the list below holds just the three earlier
        // calls.
        QVERIFY(!openWithSystem(QString()));
        QVERIFY(!showInFolder(QString()));
        QCOMPARE(m_opener->calls, (QStringList{"open " + QUrl::fromLocalFile(file).toString(),
                                               "open " + QUrl::fromLocalFile(folder).toString(), "show " + file}));
    }

    // The system opener shows a file through the file manager on the bus,
    // and opens the file's folder when there is none or it fails.
    void showInFileManager_data() {
        QTest::addColumn<bool>("fileManager");
        QTest::addColumn<bool>("fails");
        QTest::newRow("file manager on the bus") << true << false;
        QTest::newRow("no file manager") << false << false;
        QTest::newRow("file manager fails") << true << true;
    }
    void showInFileManager() {
        QFETCH(bool, fileManager);
        QFETCH(bool, fails);
        // Makes the connection names differ per row, for example "service_no_file_manager".
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        QDBusConnection service = busConnection("service_" + tag);
        FakeFileManager fake;
        fake.fails = fails;
        if (fileManager) {
            // The object is registered before the service name, so whoever sees the name also
            // finds an object that answers.
            QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake,
                                           QDBusConnection::ExportAllSlots));
            QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        }
        QStringList opened;
        SystemDesktopOpener opener(busConnection("client_" + tag), [&opened](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        const QString file = QStringLiteral("/books/My Books/draft one.docx");
        // True in all three rows, even when the file manager answers with an error later. The
        // outcome has to be read from the lists below, while QTRY_COMPARE runs the event loop that
        // delivers call and reply.
        QVERIFY(opener.showInFileManager(file));

        const QString folderUrl = QUrl::fromLocalFile(QStringLiteral("/books/My Books")).toString();
        if (fileManager && !fails) {
            QTRY_COMPARE(fake.shown, QStringList{QUrl::fromLocalFile(file).toString()});
            // The answers come back in the order of the calls: once a later
            // call that fails has opened its folder, the first answer has been
            // read too, and it opened nothing.
            fake.fails = true;
            QVERIFY(opener.showInFileManager(QStringLiteral("/elsewhere/notes.md")));
            QTRY_COMPARE(opened, QStringList{QUrl::fromLocalFile(QStringLiteral("/elsewhere")).toString()});
        } else {
            QTRY_COMPARE(opened, QStringList{folderUrl});
            QVERIFY(fake.shown.isEmpty());
        }
        // The next row expects a bus without a file manager, so the name must not stay owned.
        if (fileManager) service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        QDBusConnection::disconnectFromBus("service_" + tag);
        QDBusConnection::disconnectFromBus("client_" + tag);
    }

    void showInFileManagerWithoutABusOpensTheFolder() {
        QStringList opened;
        // A name that was never connected gives a disconnected object. The folder is then opened
        // before the call returns, so a plain QCOMPARE is enough.
        SystemDesktopOpener opener(QDBusConnection(QStringLiteral("never connected")), [&opened](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        QVERIFY(opener.showInFileManager(QStringLiteral("/books/draft.docx")));
        QCOMPARE(opened, QStringList{QUrl::fromLocalFile(QStringLiteral("/books")).toString()});
    }
};

QTEST_MAIN(LinksTest)
#include "tst_links.moc"
