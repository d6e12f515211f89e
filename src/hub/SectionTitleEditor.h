#pragma once

#include "data/records/ResultRecords.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace penmark::ui {
class ElidedLabel;
}

// The title part of a section card: the title in title case, with an edit
// control for a named section outside selection mode; while editing, a
// one-line field with "Save" and "Cancel".
namespace penmark::hub {

// What saving a title does: nothing (blank, or the title it had), a refusal
// (another section has it, letter case aside) or a rename to the trimmed
// text.
struct TitleEdit {
    enum class Kind { unchanged, duplicate, rename };
    Kind kind = Kind::unchanged;
    QString title;
    bool operator==(const TitleEdit&) const = default;
};
TitleEdit titleEditOutcome(const QString& sectionId, const QString& typed, const QString& currentTitle,
                           const TextMap& sectionTitles);

inline const QString kDuplicateTitleWarning =
    QStringLiteral("A section with that name already exists.\nSection names must be unique (case-insensitive).");
inline constexpr int kMaxTitleLength = 200;

class SectionTitleEditor : public QWidget {
    Q_OBJECT
public:
    using Rename = std::function<void(const QString& sectionId, const QString& title)>;

    SectionTitleEditor(const QString& sectionId, const QString& title, bool selectionMode, QWidget* parent = nullptr);

    // The rename behind "Save"; without one no edit control is offered.
    void setRename(Rename rename, std::function<TextMap()> titles);
    void setTitle(const QString& title);
    void setSelectionMode(bool on);

    bool isEditing() const { return m_editing; }
    bool offersEditing() const;
    QString shownTitle() const;
    QLineEdit* field() const { return m_field; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* saveButton() const { return m_save; }
    QToolButton* cancelButton() const { return m_cancel; }

    void startEditing();
    void cancelEditing();
    void save();

signals:
    void editingChanged(bool editing);

private:
    void refresh();

    QString m_id;
    QString m_title;
    bool m_selectionMode;
    bool m_editing = false;
    Rename m_rename;
    std::function<TextMap()> m_titles;
    ui::ElidedLabel* m_label;
    QToolButton* m_edit;
    QLineEdit* m_field;
    QToolButton* m_save;
    QToolButton* m_cancel;
};

} // namespace penmark::hub
