#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points every data location Penmark resolves (LOCALAPPDATA, HOME, XDG_*) at a
// fresh temporary folder for the life of the object, so a test never touches
// the real library and each test starts from nothing.
class TempDataRoot {
public:
    TempDataRoot();
    ~TempDataRoot();
    TempDataRoot(const TempDataRoot&) = delete;
    TempDataRoot& operator=(const TempDataRoot&) = delete;

    QString path() const { return m_dir.path(); }
    // The folder that holds Penmark's data under this root.
    QString localAppData() const;

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

// Writes a file for a test, making its folders; fails the test when it cannot.
void writeTestFile(const QString& path, const QByteArray& bytes = QByteArrayLiteral("x"));
