/*
 * Pins the edge cases of four text helpers with Qt Test, two through data tables and two in one
 * plain test that also runs a query on a temporary database.
 */
#include "app/startup/Utilities.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace penmark;

class UtilitiesTest : public QObject {
    Q_OBJECT
private slots:
    void pathHashes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hash");
        QTest::newRow("64 lower") << QString(64, 'a') << true;
        QTest::newRow("digits") << QStringLiteral("0123456789abcdef").repeated(4) << true;
        QTest::newRow("64 upper") << QString(64, 'A') << false;
        QTest::newRow("63") << QString(63, 'a') << false;
        QTest::newRow("65") << QString(65, 'a') << false;
        QTest::newRow("a path") << QStringLiteral("/home/ann/Books") << false;
        // In a pattern, $ also matches just before a final newline, so a check written as ^...$
        // would let this row through.
        QTest::newRow("64 then newline") << QString(64, 'a') + '\n' << false;
    }
    void pathHashes() {
        QFETCH(QString, text);
        QFETCH(bool, hash);
        QCOMPARE(isPathHash(text), hash);
    }

    void wholeNumberEdits_data() {
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("kept");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("limit") << "10000000" << "10000000";
        // One above the limit in the row before, so the edit is refused whole and the old text 42
        // stays; it is not clamped to 10000000.
        QTest::newRow("above") << "10000001" << "42";
        QTest::newRow("letters") << "12a" << "42";
        QTest::newRow("plain") << "7" << "7";
    }
    void wholeNumberEdits() {
        QFETCH(QString, next);
        QFETCH(QString, kept);
        QCOMPARE(acceptWholeNumberEdit(QStringLiteral("42"), next), kept);
    }

    void logFilesAndRows() {
        QVERIFY(isLogFile(QStringLiteral("Logs/log_2024-05-01.log")));
        QVERIFY(!isLogFile(QStringLiteral("Logs/log_2024-05-01.log.bak")));
        TempDataRoot root;
        AppDatabase db(root.path() + QStringLiteral("/t.db"));
        // The SELECT needs no table. It mixes an integer, a text, a NULL and a real, so each
        // kind's text form shows in the joined row.
        const QList<SqlRow> rows = db.query(QStringLiteral("SELECT 1, 'ok', NULL, 2.5"));
        QCOMPARE(joinRowValues(rows.first()), QStringLiteral("1, ok, null, 2.5"));
    }
};

QTEST_GUILESS_MAIN(UtilitiesTest)
#include "tst_utilities.moc"
