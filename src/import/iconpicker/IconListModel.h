#pragma once

#include "app/shortcuts/IconCatalogue.h"

#include <QAbstractListModel>
#include <QFont>
#include <QSortFilterProxyModel>

namespace penmark::import {

// The icon font's glyphs, one row each: the glyph as its text in the icon
// font, the name (words spaced) as its tooltip, the code point under
// kCodePointRole.
class IconListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kCodePointRole = Qt::UserRole + 1;
    static constexpr int kNameRole = Qt::UserRole + 2;
    static constexpr int kGlyphSize = 28;

    explicit IconListModel(QObject* parent = nullptr);
    void setEntries(QList<shortcuts::IconEntry> entries);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<shortcuts::IconEntry> m_entries;
    // Asked for by every row on every paint: built once.
    QFont m_glyphFont;
};

// The picker's search over the model: the rows iconMatches lets through.
class IconFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setSearchText(const QString& text);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    QString m_search;
};

} // namespace penmark::import
