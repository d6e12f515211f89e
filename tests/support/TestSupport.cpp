/*
 * Redirects the data-location variables into a temporary folder until destruction, and writes
 * files for tests.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtGlobal>

namespace {
const char* const kVars[] = {"LOCALAPPDATA", "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"};
}

TempDataRoot::TempDataRoot() {
    for (const char* v : kVars) {
        // A null value records that the variable was unset, an empty one that it was set but
        // empty; the destructor tells them apart.
        m_saved.append({v, qgetenv(v)});
        // The lower-cased name is the subfolder, LOCALAPPDATA giving "localappdata", which
        // localAppData() repeats.
        const QString sub = m_dir.path() + '/' + QString::fromLatin1(v).toLower();
        QDir().mkpath(sub);
        qputenv(v, sub.toLocal8Bit());
    }
}

TempDataRoot::~TempDataRoot() {
    for (const auto& [name, value] : m_saved) {
        if (value.isNull()) qunsetenv(name.constData());
        else qputenv(name.constData(), value);
    }
}

QString TempDataRoot::localAppData() const { return m_dir.path() + "/localappdata"; }

void writeTestFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // On failure this returns from the helper only; the calling test runs on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}
