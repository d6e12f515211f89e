#include "app/import/FilePicker.h"

#include "data/import/FolderScan.h"
#include "data/log/Log.h"
#include "platform/Environment.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace penmark {

QString QtFilePicker::filterFor(const QStringList& extensions) {
    if (extensions.isEmpty()) return QStringLiteral("All files (*)");
    QStringList globs;
    for (const QString& e : extensions) globs << "*." + e;
    return "Files (" + globs.join(' ') + ')';
}

namespace {
// The folder of the last pick in this run; the pickers start there next.
QString& lastFolder() {
    static QString folder;
    return folder;
}

void rememberFolderOf(const QString& path) {
    if (!path.isEmpty()) lastFolder() = QFileInfo(path).absolutePath();
}
} // namespace

QString QtFilePicker::startFolder() {
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()) return lastFolder();
    return platform::documentsFolder();
}

// Without a folder the dialogs open in the working folder, which for a
// program started from a menu or a shortcut is nowhere a writer keeps files.
std::optional<QString> QtFilePicker::pickFolder(const QString& title) {
    const QString dir = QFileDialog::getExistingDirectory(m_parent, title, startFolder());
    if (dir.isEmpty()) return std::nullopt;
    // The folder beside it is the likelier next one than one inside it.
    rememberFolderOf(dir);
    return dir;
}

QStringList QtFilePicker::pickFiles(const QString& title, const QStringList& extensions) {
    const QStringList files = QFileDialog::getOpenFileNames(m_parent, title, startFolder(), filterFor(extensions));
    if (!files.isEmpty()) rememberFolderOf(files.first());
    return files;
}

std::optional<QString> QtFilePicker::pickFile(const std::optional<QString>& title, const QStringList& extensions) {
    const QString file = QFileDialog::getOpenFileName(m_parent, title.value_or(QString()), startFolder(),
                                                      filterFor(extensions));
    if (file.isEmpty()) return std::nullopt;
    rememberFolderOf(file);
    return file;
}

std::optional<QString> QtFilePicker::pickSaveFile(const QString& title, const QString& suggestedName,
                                                 const QStringList& extensions) {
    // A bare name is offered in the start folder; a path is kept as given.
    const QString suggested = suggestedName.isEmpty() || QDir::isAbsolutePath(suggestedName)
                                  ? suggestedName
                                  : QDir(startFolder()).filePath(suggestedName);
    const QString file = QFileDialog::getSaveFileName(m_parent, title, suggested, filterFor(extensions));
    if (file.isEmpty()) return std::nullopt;
    rememberFolderOf(file);
    return file;
}

namespace {
std::unique_ptr<FilePicker>& pickerSlot() {
    static std::unique_ptr<FilePicker> picker;
    return picker;
}
} // namespace

FilePicker& filePicker() {
    if (!pickerSlot()) pickerSlot() = std::make_unique<QtFilePicker>();
    return *pickerSlot();
}

void installFilePicker(std::unique_ptr<FilePicker> picker) { pickerSlot() = std::move(picker); }

std::optional<QString> pickFolder(FilePicker& picker) {
    try {
        const auto folder = picker.pickFolder(QStringLiteral("Select Folder"));
        if (!folder || folder->isEmpty()) return std::nullopt;
        return folder;
    } catch (...) {
        return std::nullopt;
    }
}

QStringList pickDocuments(FilePicker& picker, const QStringList& extensions) {
    try {
        return picker.pickFiles(QStringLiteral("Select Documents"), extensions);
    } catch (...) {
        return {};
    }
}

std::optional<QString> pickSingleFile(FilePicker& picker, const std::optional<QString>& title,
                                      const QStringList& extensions) {
    std::optional<QString> file;
    try {
        file = picker.pickFile(title, extensions);
    } catch (...) {
        return std::nullopt;
    }
    if (!file || file->isEmpty()) return std::nullopt;
    if (isBlockedFile(*file)) {
        logWarn("single_file_blocked_type", {{"extension", file->section('.', -1).toLower()}});
        return std::nullopt;
    }
    // A name typed into the dialog can bypass its filter.
    if (!extensions.isEmpty()) {
        const QString ext = file->contains('.') ? file->section('.', -1).toLower() : QString();
        bool listed = false;
        for (const QString& e : extensions) listed = listed || e.toLower() == ext;
        if (!listed) return std::nullopt;
    }
    return file;
}

} // namespace penmark
