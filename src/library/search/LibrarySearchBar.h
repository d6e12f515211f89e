#pragma once

#include "app/state/Container.h"

#include <QFrame>
#include <QPointer>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace penmark::ui {
class ChipRow;
class ClickableSurface;
class SearchField;
} // namespace penmark::ui

// The library's search bar: a field menu, the text field, "Add tag" while
// there is text, and the search tags as chips (the first one, "+N" for the
// rest, "Clear"). Enter turns the typed text into a tag; up to five
// suggestions drop down while typing. The tags and the field live in their
// holders; the bar is built once and kept, so typed text survives the
// views changing under it.
namespace penmark::library {

class SuggestionPopup;

class LibrarySearchBar : public QFrame {
    Q_OBJECT
public:
    explicit LibrarySearchBar(state::Container& c, QWidget* parent = nullptr);
    ~LibrarySearchBar() override;

    // The open section limits the suggestions; none on the overview.
    void setSectionId(const std::optional<QString>& sectionId);

    QLineEdit* lineEdit() const;
    QToolButton* fieldButton() const { return m_fieldButton; }
    QMenu* fieldMenu() const { return m_fieldMenu; }
    QToolButton* addTagButton() const { return m_addTag; }
    QFrame* firstTagChip() const { return m_firstChip; }
    QLabel* firstTagLabel() const { return m_firstLabel; }
    ui::ClickableSurface* moreTagsChip() const { return m_moreChip; }
    QToolButton* clearButton() const { return m_clear; }
    SuggestionPopup* suggestions() const { return m_popup; }

    // The tag dialog ("Search Tags"), as the "+N" chip opens it.
    void openTagDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void submit(const QString& text);
    void refreshTags();
    void matchChipHeights();
    void refreshField();
    void refreshSuggestions();
    void loadAllForSuggestions();

    state::Container& m_c;
    std::optional<QString> m_sectionId;
    bool m_loadingAll = false;
    qint64 m_loadFailedAt = -1;
    ui::SearchField* m_field;
    QToolButton* m_fieldButton;
    QMenu* m_fieldMenu;
    QToolButton* m_addTag;
    QWidget* m_tags;
    QFrame* m_firstChip;
    QLabel* m_firstLabel;
    QToolButton* m_removeFirst;
    ui::ClickableSurface* m_moreChip;
    QLabel* m_moreLabel;
    QToolButton* m_clear;
    SuggestionPopup* m_popup;
};

} // namespace penmark::library
