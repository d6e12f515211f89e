/*
 * Serves the icon list to a view row by row, and narrows it with a proxy that keeps the rows
 * matching the search text. The proxy reads names back through kNameRole, so it depends on the
 * model answering that role.
 */
#include "import/iconpicker/IconListModel.h"

#include "ui/Icons.h"

#include <QSize>

namespace penmark::import {

IconListModel::IconListModel(QObject* parent)
    : QAbstractListModel(parent), m_glyphFont(ui::icons::font(kGlyphSize)) {}

void IconListModel::setEntries(QList<shortcuts::IconEntry> entries) {
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int IconListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

QVariant IconListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    const shortcuts::IconEntry& e = m_entries[index.row()];
    switch (role) {
    case Qt::DisplayRole: return ui::icons::glyph(char32_t(e.codePoint));
    case Qt::FontRole: return m_glyphFont;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: return shortcuts::iconTooltip(e);
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case kCodePointRole: return e.codePoint;
    case kNameRole: return e.name;
    default: return {};
    }
}

void IconFilterModel::setSearchText(const QString& text) {
    // invalidateFilter tests the source rows again, which the same text does not need.
    if (text == m_search) return;
    m_search = text;
    invalidateFilter();
}

bool IconFilterModel::filterAcceptsRow(int row, const QModelIndex& parent) const {
    if (m_search.isEmpty()) return true;
    const QModelIndex i = sourceModel()->index(row, 0, parent);
    // Only the name is taken from the row; the code point is set to 0, so the match has to rest on
    // the name.
    const shortcuts::IconEntry e{i.data(IconListModel::kNameRole).toString(), 0};
    return shortcuts::iconMatches(e, m_search);
}

} // namespace penmark::import
