/*
 * Shows a searchable grid of icons and answers with the code point of the one picked. The list is
 * loaded asynchronously into IconListModel, and IconFilterModel sits between it and the grid, so
 * the count and the shown page follow the filtered rows. Both a finished load and a change of the
 * search text end in refresh, which picks the page. askIcon wraps the content in a dialog and
 * turns its result into an optional for the caller.
 */
#include "import/iconpicker/IconPickerDialog.h"

#include "app/shortcuts/IconCatalogue.h"
#include "import/iconpicker/IconListModel.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/SearchField.h"
#include "ui/widgets/Spinner.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace penmark::import {

namespace {
// The values are indexes into m_pages, so they have to keep the order in which the constructor
// adds the pages: 0 the spinner, 1 the grid, 2 the label for no match.
enum Page { loadingPage, gridPage, nonePage };
} // namespace

IconPickerContent::IconPickerContent(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("icon_picker"));
    setMinimumSize(440, 420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The kit's search box: its magnifier at full size and its own clear
    // button.
    m_box = new ui::SearchField(this);
    m_box->setObjectName(QStringLiteral("icon_search_box"));
    m_box->setPlaceholderText(QStringLiteral("Search by name (e.g., \"home\", \"link\", \"book\")..."));
    m_box->setClearButtonEnabled(true);
    m_search = m_box->lineEdit();
    m_search->setObjectName(QStringLiteral("icon_search"));
    m_search->setAccessibleName(QStringLiteral("Search"));
    column->addWidget(m_box);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("icon_count"));
    m_count->setProperty("textStyle", QStringLiteral("bodySmall"));
    m_count->setProperty("textRole", QStringLiteral("onSurfaceVariant"));
    column->addWidget(m_count);

    m_pages = new QStackedWidget(this);
    auto* loading = new QWidget(m_pages);
    (new QVBoxLayout(loading))->addWidget(new ui::Spinner(32, loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    m_model = new IconListModel(this);
    m_filter = new IconFilterModel(this);
    m_filter->setSourceModel(m_model);
    m_grid = new QListView(m_pages);
    m_grid->setObjectName(QStringLiteral("icon_grid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    // Lets the view measure one item and reuse the size, which matters with a long list of glyphs.
    m_grid->setUniformItemSizes(true);
    m_grid->setGridSize({56, 56});
    m_grid->setSpacing(4);
    m_grid->setProperty("variant", QStringLiteral("bare"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setModel(m_filter);
    m_pages->addWidget(m_grid);
    auto* none = new QLabel(shortcuts::kNoIconsFound, m_pages);
    none->setObjectName(QStringLiteral("no_icons"));
    none->setAlignment(Qt::AlignCenter);
    none->setProperty("textRole", QStringLiteral("onSurfaceVariant"));
    m_pages->addWidget(none);
    column->addWidget(m_pages, 1);

    // The filter has to change first, since refresh counts the rows it lets through.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_filter->setSearchText(t);
        refresh();
    });
    connect(m_grid, &QListView::clicked, this, [this](const QModelIndex& i) {
        emit picked(i.data(IconListModel::kCodePointRole).toLongLong());
    });
    // A glyph can be activated from the keyboard without a click.
    connect(m_grid, &QListView::activated, this, [this](const QModelIndex& i) {
        emit picked(i.data(IconListModel::kCodePointRole).toLongLong());
    });

    m_pages->setCurrentIndex(loadingPage);
    QPointer<IconPickerContent> self(this);
    // With this as context the continuation runs in the widget's thread, where the model may be
    // changed. The content can be closed while the list is still being read, hence the check of
    // self.
    shortcuts::loadSymbolIcons().then(this, [self](const QList<shortcuts::IconEntry>& entries) {
        if (!self) return;
        self->m_model->setEntries(entries);
        // Cleared before refresh, which returns early while it is set and would leave the spinner
        // up.
        self->m_loading = false;
        self->refresh();
    });
}

int IconPickerContent::shownCount() const { return m_filter->rowCount(); }
bool IconPickerContent::showsNoIcons() const { return m_pages->currentIndex() == nonePage; }

// While loading, the model is empty and typing would bring up the page for no match, so nothing
// changes until the entries are in. Text typed meanwhile is already in the filter and applies to
// them.
void IconPickerContent::refresh() {
    if (m_loading) return;
    const int n = shownCount();
    m_count->setText(shortcuts::iconsFoundText(n));
    m_pages->setCurrentIndex(n > 0 ? gridPage : nonePage);
}

// The picked code point travels through the dialog's result as a QVariant. Cancel closes without a
// value, which reaches done as nullopt, so a caller can tell it from any code point.
void askIcon(QWidget* context, std::function<void(std::optional<qint64>)> done) {
    auto* content = new IconPickerContent;
    QObject::connect(content, &IconPickerContent::picked, content, [content](qint64 cp) {
        ui::AdaptiveDialogPresenter::closeFrom(content, QVariant::fromValue(cp));
    });
    auto* cancel = new ui::TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("icon_picker_cancel"));
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { ui::AdaptiveDialogPresenter::closeFrom(cancel); });
    ui::PresentOptions options;
    options.contentWidth = 480;
    ui::AdaptiveDialogPresenter::open(
        QStringLiteral("Select Icon"), context, content, {cancel},
        [done](const std::optional<QVariant>& v) {
            if (done) done(v ? std::optional<qint64>(v->toLongLong()) : std::nullopt);
        },
        options);
}

} // namespace penmark::import
