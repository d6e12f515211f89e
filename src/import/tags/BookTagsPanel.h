#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace penmark::ui {
class ChipRow;
}

// The tags of one book under "Tags" in the book overview: the saved tags, or
// the tags being edited with an "Add Tag" chip and a delete mark on each.
// Eight chips are shown inline; "+N" opens "All Tags" with every one. The
// book view owns the lists and the edit mode and gives them anew after each
// change.
namespace penmark::import {

struct BookTagsInputs {
    bool editing = false;
    QStringList saved;
    QStringList edited;
    bool operator==(const BookTagsInputs&) const = default;
};

class BookTagsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInlineTags = 8;

    explicit BookTagsPanel(QWidget* parent = nullptr);

    void setInputs(const BookTagsInputs& inputs);
    const BookTagsInputs& inputs() const { return m_in; }
    // The list shown: the edited tags while editing, else the saved ones.
    const QStringList& shownTags() const { return m_in.editing ? m_in.edited : m_in.saved; }

    // The book view's handlers; the panel calls them with trimmed text.
    std::function<void(const QString&)> onAdd;
    std::function<void(const QString&)> onRemove;
    // The tag name prompt; replaced in tests.
    std::function<void(std::function<void(const std::optional<QString>&)>)> askTag;

    // "Add Tag": asks for a name and adds it when it is not blank.
    void addTagFlow();
    // Opens "All Tags" over the window.
    void openAllTags();

    // What tests read and press.
    QList<QWidget*> tagChips() const;
    QPushButton* moreChip() const { return m_more; }
    QPushButton* addChip() const { return m_add; }
    QLabel* emptyLabel() const { return m_empty; }
    QWidget* allTagsList() const { return m_allTags; }

private:
    void rebuild();

    BookTagsInputs m_in;
    bool m_built = false;
    QPushButton* m_add;
    ui::ChipRow* m_chips;
    QLabel* m_empty;
    QPushButton* m_more = nullptr;
    QPointer<QWidget> m_allTags;
};

// One tag chip: plain, or with a delete mark that calls onDelete.
QWidget* makeTagChip(const QString& tag, const std::function<void()>& onDelete, QWidget* parent);

} // namespace penmark::import
