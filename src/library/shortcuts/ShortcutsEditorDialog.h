#pragma once

#include "data/records/ResultRecords.h"

#include <QWidget>
#include <functional>

class QListView;
class QPushButton;

namespace penmark::library {

class ShortcutListModel;

// The body of "Edit Shortcuts": the working list (rows dragged to reorder,
// each with edit and delete) and the add button. Nothing leaves it before
// "Save".
class ShortcutsEditorContent : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutsEditorContent(const QList<ShortcutItem>& items, QWidget* parent = nullptr);
    ShortcutListModel* model() const { return m_model; }
    QListView* list() const { return m_list; }
    QPushButton* addButton() const { return m_add; }
    const QList<ShortcutItem>& workingList() const;

private:
    void followTheme();
    void rebuildTiles();
    void edit(const QString& id);
    ShortcutListModel* m_model;
    QListView* m_list;
    QPushButton* m_add;
};

// Opens the editor over the screen with the list. "Save" hands the working
// list to save, which stores it and throws when it could not: the editor
// then says so in the "Error" message and stays open with its list; once
// save returned, it closes and done(true) runs. "Cancel" stores nothing
// (done(false)).
void askEditShortcuts(QWidget* context, const QList<ShortcutItem>& items,
                      std::function<void(const QList<ShortcutItem>&)> save, std::function<void(bool saved)> done = {});

} // namespace penmark::library
