#pragma once

#include <QStyledItemDelegate>

// Draws the rows of the import file list: a category header (check box,
// expand arrow, folder icon, name, counts) or a file row (check box,
// document icon, title in up to two lines, status dot). The hit areas it
// draws are the ones the panel tests clicks against.
namespace penmark::import {

class ImportFileListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kCategoryRowHeight = 44;
    static constexpr int kFileRowHeight = 52;
    static constexpr int kDotSize = 8;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The check box's click area within a row.
    static QRect checkBoxArea(const QRect& row, bool category);
    // The category name's area (its tooltip's).
    static QRect categoryNameArea(const QRect& row, const QFontMetrics& metrics, int checked, int total);
    // "Expanded" arrow or "collapsed" arrow, as the view shows it.
    void setExpandedTest(std::function<bool(const QModelIndex&)> isExpanded) { m_isExpanded = std::move(isExpanded); }

private:
    void paintCategory(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintFile(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    std::function<bool(const QModelIndex&)> m_isExpanded;
};

// One round count badge and "/" between two of them, as the list and its
// header draw them; gives the width used.
int paintCountBadges(QPainter* p, const QRect& area, const QFont& font, int checked, int total, bool rightAligned);
int countBadgesWidth(const QFontMetrics& metrics, int checked, int total);

} // namespace penmark::import
