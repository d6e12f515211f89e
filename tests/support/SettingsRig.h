#pragma once

#include "TestSupport.h"

#include "app/state/Container.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"
#include "ui/MessageDialog.h"

#include <memory>
#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

// A library in a temporary data root with the settings store on it, a
// container over it and a shown window to put a screen in: what the
// settings, logs, recovery and update screens need.
class SettingsRig {
public:
    SettingsRig() {
        penmark::closeLogger();
        m_root = std::make_unique<TempDataRoot>();
        penmark::ensureDataFolders();
        openLibrary();
        window.resize(1100, 800);
        new QVBoxLayout(&window);
        window.show();
    }
    ~SettingsRig() {
        closeMessages();
        delete screen;
        c.reset();
        penmark::Settings::close();
        penmark::AppDatabase::resetInstance();
        penmark::closeLogger();
        m_root.reset();
    }

    // A new container as after a restart; the store and the library open
    // again from their files.
    void restart(QList<penmark::state::Override> overrides = {}) {
        delete screen;
        screen = nullptr;
        c.reset();
        penmark::Settings::close();
        penmark::AppDatabase::resetInstance();
        openLibrary(std::move(overrides));
    }
    void openLibrary(QList<penmark::state::Override> overrides = {}) {
        penmark::AppDatabase& d = penmark::AppDatabase::initialize(penmark::databaseFilePath());
        penmark::Settings::init(&d);
        overrides.prepend(penmark::state::overrideDatabase(d));
        c = std::make_unique<penmark::state::Container>(overrides);
    }
    // Puts the screen in the window, taking ownership.
    template <class S> S* show(S* s) {
        delete screen;
        screen = s;
        window.layout()->addWidget(s);
        QCoreApplication::processEvents();
        return s;
    }

    // The message dialog on show, if any.
    static penmark::ui::MessageDialog* message() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<penmark::ui::MessageDialog*>(w); m && m->isVisible())
                return m;
        return nullptr;
    }
    static void closeMessages() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<penmark::ui::MessageDialog*>(w)) m->close();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TempDataRoot> m_root;
    std::unique_ptr<penmark::state::Container> c;
    QWidget window;
    QWidget* screen = nullptr;
};
