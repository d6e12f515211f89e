#include "TestLibrary.h"

#include "data/log/Log.h"
#include "data/settings/Settings.h"

TestLibrary::TestLibrary(const QString& fileName) {
    penmark::closeLogger();
    m_root = std::make_unique<TempDataRoot>();
    m_db = std::make_unique<penmark::AppDatabase>(m_root->path() + '/' + fileName);
    penmark::Settings::init(m_db.get());
}

TestLibrary::~TestLibrary() {
    penmark::Settings::close();
    m_db.reset();
    penmark::closeLogger();
    m_root.reset();
}
