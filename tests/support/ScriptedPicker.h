#pragma once

#include "app/import/FilePicker.h"

#include <memory>
#include <stdexcept>

// Answers every file picker with what the test put in it (no dialog), and
// records what was asked.
class ScriptedPicker : public penmark::FilePicker {
public:
    std::optional<QString> folder;
    QStringList files;
    std::optional<QString> file;
    // The save picker answers the folder joined with the suggested name, or
    // the path itself when one is set.
    std::optional<QString> saveFolder;
    std::optional<QString> savePath;
    QString lastSuggestedName;
    bool fail = false;
    QString lastTitle;
    QStringList lastExtensions;

    std::optional<QString> pickFolder(const QString& title) override {
        lastTitle = title;
        if (fail) throw std::runtime_error("dialog failed");
        return folder;
    }
    QStringList pickFiles(const QString& title, const QStringList& extensions) override {
        lastTitle = title;
        lastExtensions = extensions;
        if (fail) throw std::runtime_error("dialog failed");
        return files;
    }
    std::optional<QString> pickFile(const std::optional<QString>& title, const QStringList& extensions) override {
        lastTitle = title.value_or("<none>");
        lastExtensions = extensions;
        if (fail) throw std::runtime_error("dialog failed");
        return file;
    }
    std::optional<QString> pickSaveFile(const QString& title, const QString& suggestedName,
                                        const QStringList& extensions) override {
        lastTitle = title;
        lastSuggestedName = suggestedName;
        lastExtensions = extensions;
        if (fail) throw std::runtime_error("dialog failed");
        if (savePath) return savePath;
        if (saveFolder) return *saveFolder + '/' + suggestedName;
        return std::nullopt;
    }
};

// Makes the picker every file dialog goes to; the program owns it until the
// next install, the test keeps the pointer to script and read it.
inline ScriptedPicker* installScriptedPicker() {
    auto picker = std::make_unique<ScriptedPicker>();
    ScriptedPicker* p = picker.get();
    penmark::installFilePicker(std::move(picker));
    return p;
}
