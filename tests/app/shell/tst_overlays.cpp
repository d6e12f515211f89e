#include "app/shell/AppRoot.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/SnackBar.h"

#include <QtTest>

using namespace penmark;
using namespace penmark::shell;
using namespace penmark::ui;

// What floats over the main window: the short messages and the overlay layer.
class OverlaysTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    void shortMessagesShowOnTheMainWindowWhileItLives() {
        {
            AppRoot root;
            root.resize(1280, 800);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            showSnackBar(QStringLiteral("Imported 2 document(s)."));
            SnackBar* bar = root.snackBars()->current();
            QVERIFY(bar);
            QVERIFY(bar->isVisible());
            QCOMPARE(bar->parentWidget(), &root);
            QCOMPARE(bar->text(), QStringLiteral("Imported 2 document(s)."));
            QCOMPARE(bar->geometry().bottom(), 800 - 1 - SnackBarHost::kMargin);
        }
        // A message after the window is gone goes nowhere.
        QCOMPARE(snackBarSink(), nullptr);
        showSnackBar(QStringLiteral("late"));
    }
};

QTEST_MAIN(OverlaysTest)
#include "tst_overlays.moc"
