#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeView;

// The left column of the import review: the header with the counts and
// "Select All"/"Deselect All", and the files grouped in collapsible
// category sections. It shows the review's state and hands every click to
// it; which sections are collapsed is its only own state.
namespace penmark::import {

class ImportReviewState;
class ImportFileListModel;
class ImportFileListDelegate;

// Two round badges with "/" between them.
class CountBadges : public QWidget {
public:
    explicit CountBadges(QWidget* parent = nullptr);
    void setCounts(int checked, int total);
    int checked() const { return m_checked; }
    int total() const { return m_total; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    int m_checked = 0;
    int m_total = 0;
};

class ImportFileListPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTooltipDelayMs = 500;

    explicit ImportFileListPanel(ImportReviewState* state, QWidget* parent = nullptr);

    QTreeView* view() const { return m_view; }
    ImportFileListModel* model() const { return m_model; }
    QPushButton* selectAllButton() const { return m_selectAll; }
    CountBadges* headerCounts() const { return m_counts; }
    bool isExpanded(const QString& category) const { return m_expanded.value(category, true); }
    void setCategoryExpanded(const QString& category, bool expanded);
    // The rectangle of a file's row or of its check box, in the view's
    // viewport (for tests and the keyboard).
    QRect rowRect(const QString& path);
    QRect checkBoxRect(const QString& path);
    QRect categoryRect(const QString& category);
    QRect categoryCheckBoxRect(const QString& category);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyExpansion(int from, int to);
    void refreshHeader();
    void clickAt(const QPoint& pos, Qt::KeyboardModifiers modifiers);
    void scrollToCurrent();

    QPointer<ImportReviewState> m_state;
    ImportFileListModel* m_model;
    ImportFileListDelegate* m_delegate;
    QTreeView* m_view;
    CountBadges* m_counts;
    QPushButton* m_selectAll;
    QHash<QString, bool> m_expanded;
    QPersistentModelIndex m_pressed;
    QTimer m_tipTimer;
    QPersistentModelIndex m_tipIndex;
    QPoint m_tipPos;
};

} // namespace penmark::import
