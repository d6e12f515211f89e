#pragma once

#include <QFrame>
#include <QStringList>

class QListView;
class QStringListModel;

// The search bar's suggestions: a frameless list under the bar, 300 to 500
// wide and at most 200 high. It never takes the keyboard: the bar's field
// keeps typing and hands it the arrow keys, so the highlight moves while the
// writer types on.
namespace penmark::library {

class SuggestionPopup : public QFrame {
    Q_OBJECT
public:
    explicit SuggestionPopup(QWidget* parent = nullptr);

    // Shows the texts under the anchor (hidden when there are none).
    void showFor(QWidget* anchor, const QStringList& texts);
    QStringList texts() const;
    // The highlighted row (-1: none); moves by one and wraps.
    int highlighted() const;
    void moveHighlight(int step);
    QString highlightedText() const;
    QListView* listView() const { return m_list; }

signals:
    void chosen(const QString& text);

private:
    QListView* m_list;
    QStringListModel* m_model;
};

} // namespace penmark::library
