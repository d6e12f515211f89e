#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;

namespace penmark::ui {
class SearchField;
}

namespace penmark::import {

class IconFilterModel;
class IconListModel;

// The body of "Select Icon": a search field, "N icons found" and a grid of
// the icon font's glyphs ("No icons found" when none matches), a turning
// ring while the list is read. A click on a glyph answers it.
class IconPickerContent : public QWidget {
    Q_OBJECT
public:
    explicit IconPickerContent(QWidget* parent = nullptr);
    QLineEdit* searchField() const { return m_search; }
    ui::SearchField* searchBox() const { return m_box; }
    QLabel* countLabel() const { return m_count; }
    QListView* grid() const { return m_grid; }
    bool isLoading() const { return m_loading; }
    bool showsNoIcons() const;
    int shownCount() const;

signals:
    void picked(qint64 codePoint);

private:
    void refresh();
    ui::SearchField* m_box;
    QLineEdit* m_search;
    QLabel* m_count;
    QStackedWidget* m_pages;
    QListView* m_grid;
    IconListModel* m_model;
    IconFilterModel* m_filter;
    bool m_loading = true;
};

// Opens the picker over the screen; done gets the code point picked, or
// none when it was cancelled.
void askIcon(QWidget* context, std::function<void(std::optional<qint64>)> done);

} // namespace penmark::import
