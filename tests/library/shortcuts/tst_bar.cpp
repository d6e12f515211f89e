#include "Presented.h"
#include "TestLibrary.h"

#include "app/shortcuts/Shortcuts.h"
#include "app/state/Providers.h"
#include "data/settings/Settings.h"
#include "library/onboarding/OnboardingStepPage.h"
#include "library/onboarding/OnboardingTutorial.h"
#include "library/shortcuts/ShortcutListModel.h"
#include "library/shortcuts/ShortcutsBar.h"
#include "library/shortcuts/ShortcutsEditorDialog.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace penmark;
using namespace penmark::library;

class TestBar : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(bar.slotButtons().size(), 6);
        bar.resize(56, 56 + 800);
        QTRY_COMPARE(bar.slotButtons().size(), 10);
    }

    void editorSavesTheNewOrderAndCancelStoresNothing() {
        TestLibrary lib;
        state::Container c({state::overrideDatabase(lib.db())});
        auto& manager = c.read(shortcuts::shortcutsManagerProvider);
        manager.load();
        QWidget window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto save = [&manager](const QList<ShortcutItem>& l) { manager.save(l); };

        askEditShortcuts(&window, manager.shortcuts(), save);
        QTRY_COMPARE(presentedTitle(), QString("Edit Shortcuts"));
        auto* editor = presented()->findChild<ShortcutsEditorContent*>();
        editor->model()->move(0, 3); // the first row dropped below the third
        editor->model()->remove(4);
        presentedButton("Cancel")->click();
        QTRY_VERIFY(!presented());
        QVERIFY(!readSettingRow(lib.db(), shortcuts::kShortcutsSettingKey));

        askEditShortcuts(&window, manager.shortcuts(), save);
        QTRY_VERIFY(presented());
        editor = presented()->findChild<ShortcutsEditorContent*>();
        editor->model()->move(0, 3);
        presentedButton("Save")->click();
        QTRY_VERIFY(!presented());
        const auto row = readSettingRow(lib.db(), shortcuts::kShortcutsSettingKey);
        QVERIFY(row);
        QStringList ids;
        for (const QJsonValue& v : QJsonDocument::fromJson(row->toUtf8()).array()) {
            QCOMPARE(v.toObject().keys(), QStringList({"icon", "id", "label", "url"}));
            ids << v.toObject().value("id").toString();
        }
        QCOMPARE(ids, QStringList({"2", "3", "1", "4", "5"}));
    }

    void failedSaveKeepsTheEditorOpen() {
        QWidget window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<ShortcutItem> list{{"1", IconGlyph{0xE157}, "A", "https://a.org"}};
        askEditShortcuts(&window, list, [](const QList<ShortcutItem>&) { throw std::runtime_error("disk full"); });
        QTRY_VERIFY(presented());
        presentedButton("Save")->click();
        QTRY_VERIFY(presented()->findChild<ShortcutsEditorContent*>());
        QVERIFY(presentedTitle() == "Edit Shortcuts" || window.findChild<QDialog*>());
    }

    void tutorialSteps() {
        OnboardingTutorial t;
        t.resize(1280, 800);
        QSignalSpy closed(&t, &OnboardingTutorial::closeRequested);
        const QStringList titles{"Welcome to Penmark", "Import Your Content", "Organize with Sections"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(t.currentStep(), i);
            QCOMPARE(t.stepPage(i)->title(), titles[i]);
            QCOMPARE(t.backButton()->isEnabled(), i > 0);
            QCOMPARE(t.forwardButton()->text(), QString(i == 2 ? "Get Started" : "Next"));
            t.forwardButton()->click();
        }
        QCOMPARE(closed.count(), 1);
        QCOMPARE(t.stepPage(1)->description(),
                 QString("Add individual documents or import entire folders at once. We support DOCX, TXT, PDF, MD, "
                         "and more."));
    }
};

QTEST_MAIN(TestBar)
#include "tst_bar.moc"
