#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace penmark::ui {
class SearchField;
}

namespace penmark::hub {

class LogsDialogState;

// The Logs dialog's body: the file chooser, the toolbar and the text. Draws
// its state and turns clicks into its calls.
class LogsView : public QWidget {
    Q_OBJECT
public:
    explicit LogsView(LogsDialogState* state, QWidget* parent = nullptr);

    QPlainTextEdit* textView() const { return m_text; }
    bool showsEmpty() const;

private:
    void showSelection();
    void showText();
    // Marks the matches in and around the visible lines only, so a search
    // for a common word in a large log stays quick; again on scrolling.
    void showHighlights();
    void askClear();

    LogsDialogState* m_state;
    QComboBox* m_files;
    ui::SearchField* m_search;
    QToolButton* m_pretty;
    QStackedWidget* m_content;
    QPlainTextEdit* m_text;
};

} // namespace penmark::hub
