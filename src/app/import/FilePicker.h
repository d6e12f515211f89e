#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

// The operating system's file pickers behind one small interface, so that
// tests choose files without a dialog.
namespace penmark {

class FilePicker {
public:
    virtual ~FilePicker() = default;
    // The chosen folder, or none when cancelled.
    virtual std::optional<QString> pickFolder(const QString& title) = 0;
    // The chosen files (empty when cancelled); extensions without dots, an
    // empty list offers every file.
    virtual QStringList pickFiles(const QString& title, const QStringList& extensions) = 0;
    // One chosen file, or none when cancelled.
    virtual std::optional<QString> pickFile(const std::optional<QString>& title,
                                            const QStringList& extensions) = 0;
    // Where to save a new file, starting from the suggested name; none when
    // cancelled.
    virtual std::optional<QString> pickSaveFile(const QString& title, const QString& suggestedName,
                                                const QStringList& extensions) = 0;
};

// QFileDialog's static pickers, parented to the given window.
class QtFilePicker : public FilePicker {
public:
    explicit QtFilePicker(QWidget* parent = nullptr) : m_parent(parent) {}
    std::optional<QString> pickFolder(const QString& title) override;
    QStringList pickFiles(const QString& title, const QStringList& extensions) override;
    std::optional<QString> pickFile(const std::optional<QString>& title, const QStringList& extensions) override;
    std::optional<QString> pickSaveFile(const QString& title, const QString& suggestedName,
                                        const QStringList& extensions) override;

    // "Documents (*.md *.txt)" for a list, every file for none.
    static QString filterFor(const QStringList& extensions);
    // Where every picker opens: the folder of the last pick in this run,
    // else the Documents folder, else the home folder.
    static QString startFolder();

private:
    QWidget* m_parent;
};

// The process-wide picker: the Qt one unless another was installed.
FilePicker& filePicker();
void installFilePicker(std::unique_ptr<FilePicker> picker);

// The folder picker titled "Select Folder"; none on cancel or failure.
std::optional<QString> pickFolder(FilePicker& picker);
// The multi-file picker titled "Select Documents" limited to the extensions;
// empty on cancel or failure.
QStringList pickDocuments(FilePicker& picker, const QStringList& extensions);

// One existing file, or none: cancelled, a failed dialog, or a file of a
// blocked type (an executable is never taken as a document or a picture).
std::optional<QString> pickSingleFile(FilePicker& picker, const std::optional<QString>& title = std::nullopt,
                                      const QStringList& extensions = {});

} // namespace penmark
