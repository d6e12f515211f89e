/*
 * Edits a working copy of the shortcuts and hands it to the caller's callback when Save is
 * clicked; Cancel closes without calling it. The list view supplies rows, selection and dragging,
 * while what the user sees are tile widgets laid over the rows. Each change to the model emits
 * listChanged, which builds the tiles anew. Tiles and form answers name a shortcut by its id,
 * because its row can change before they are used.
 */
#include "library/shortcuts/ShortcutsEditorDialog.h"

#include "import/shortcutform/ShortcutFormDialog.h"
#include "library/grid/CoverTile.h"
#include "library/shortcuts/ShortcutListModel.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"

#include <QListView>
#include <QPointer>
#include <QVBoxLayout>

namespace penmark::library {

namespace {
constexpr char32_t kAddGlyph = 0xE145; // add
}

ShortcutsEditorContent::ShortcutsEditorContent(const QList<ShortcutItem>& items, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shortcuts_editor"));
    setMinimumHeight(400);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_model = new ShortcutListModel(items, this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("shortcuts_list"));
    m_list->setProperty("variant", QStringLiteral("bare"));
    m_list->setModel(m_model);
    // The view only starts the drag and reports the drop; the model reorders its own list in
    // dropMimeData.
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setDragEnabled(true);
    m_list->setAcceptDrops(true);
    m_list->setDropIndicatorShown(true);
    // One row at a time, matching the model, whose drag data holds a single row.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    // Called once by hand, as the signal connected next reports only later theme changes.
    followTheme();
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this, &ShortcutsEditorContent::followTheme);
    column->addWidget(m_list, 1);
    m_add = new ui::TextButton(QStringLiteral("Add Shortcut"), this);
    m_add->setObjectName(QStringLiteral("shortcuts_add"));
    m_add->setIcon(ui::icons::icon(kAddGlyph, 20, ui::currentTheme().colors.primary));
    column->addWidget(m_add, 0, Qt::AlignLeft);

    connect(m_model, &ShortcutListModel::listChanged, this, &ShortcutsEditorContent::rebuildTiles);
    connect(m_add, &QPushButton::clicked, this, [this] {
        // The form may answer after the editor is gone, so the callback checks this pointer before
        // touching anything. An empty answer means there is nothing to add.
        QPointer<ShortcutsEditorContent> self(this);
        import::askShortcut(this, std::nullopt, m_model->ids(), [self](std::optional<ShortcutItem> item) {
            if (!self || !item) return;
            // append emits listChanged before it returns, so the new tile is in place when the
            // list scrolls. With three rows before, the index taken next is row 3.
            self->m_model->append(*item);
            // The new row comes last, below the rows in view: bring it up.
            const QModelIndex added = self->m_model->index(self->m_model->rowCount() - 1);
            self->m_list->setCurrentIndex(added);
            self->m_list->scrollTo(added);
        });
    });
    // The model got its items before listChanged was connected, so the first tiles are made by
    // hand.
    rebuildTiles();
}

const QList<ShortcutItem>& ShortcutsEditorContent::workingList() const { return m_model->items(); }

void ShortcutsEditorContent::followTheme() {
    // The rows are tiles drawn over the list: under the strong selection
    // colour their dark texts and glyphs would not read.
    const ui::ColorScheme& c = ui::currentTheme().colors;
    QPalette p = m_list->palette();
    // Both groups are set so that the selected row keeps its colours when the window loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, c.secondaryContainer);
        p.setColor(group, QPalette::HighlightedText, c.onSecondaryContainer);
    }
    m_list->setPalette(p);
}

// Every row gets a new tile, whatever changed. The view owns the widgets set on its rows and
// deletes the one it replaces, so this must not run directly from a tile's own click.
void ShortcutsEditorContent::rebuildTiles() {
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const ShortcutItem item = m_model->items()[row];
        const QString id = item.id;
        auto* tile = new grid::ShortcutListTile(
            item, [this, id] { edit(id); },
            [this, id] {
                // The row is looked up at the click, not when the tile was made. An id that is no
                // longer listed gives -1, which remove ignores.
                const int at = int(m_model->ids().indexOf(id));
                // After this click's handling: the tile goes with its row.
                QMetaObject::invokeMethod(this, [this, at] { m_model->remove(at); }, Qt::QueuedConnection);
            });
        const QModelIndex index = m_model->index(row);
        m_list->setIndexWidget(index, tile);
        tile->show();
    }
    // Places the rows and their new tiles at once instead of waiting for the view's delayed
    // layout.
    m_list->doItemsLayout();
}

// Finds the row twice: once to fill the form and again when the answer comes. If the shortcut was
// in row 2 and row 0 has gone meanwhile, the answer goes to row 1; if the shortcut itself has
// gone, the answer is dropped.
void ShortcutsEditorContent::edit(const QString& id) {
    const int at = int(m_model->ids().indexOf(id));
    if (at < 0) return;
    QPointer<ShortcutsEditorContent> self(this);
    import::askShortcut(this, m_model->items()[at], m_model->ids(), [self, id](std::optional<ShortcutItem> item) {
        if (!self || !item) return;
        const int now = int(self->m_model->ids().indexOf(id));
        if (now >= 0) self->m_model->replace(now, *item);
    });
}

// save receives the working list, and done hears how the dialog ended; either may be empty. The
// content is made without a parent and handed to the presenter with the buttons.
void askEditShortcuts(QWidget* context, const QList<ShortcutItem>& items,
                      std::function<void(const QList<ShortcutItem>&)> save, std::function<void(bool)> done) {
    auto* content = new ShortcutsEditorContent(items);
    auto* cancel = new ui::TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("shortcuts_cancel"));
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { ui::AdaptiveDialogPresenter::closeFrom(cancel); });
    auto* saveButton = new ui::FilledButton(QStringLiteral("Save"));
    saveButton->setObjectName(QStringLiteral("shortcuts_save"));
    QObject::connect(saveButton, &QPushButton::clicked, saveButton, [saveButton, content, save] {
        // Closing comes after the save, so a std::exception thrown by it leaves the dialog open
        // with the edits intact and the message shown over it.
        try {
            if (save) save(content->workingList());
        } catch (const std::exception& e) {
            ui::showMessageDialog(content, QStringLiteral("Error"), QString::fromUtf8(e.what()), MessageType::error);
            return;
        }
        // The value passed here is what marks the dialog as saved for the result handler below.
        ui::AdaptiveDialogPresenter::closeFrom(saveButton, true);
    });
    ui::PresentOptions options;
    options.contentWidth = 500;
    ui::AdaptiveDialogPresenter::open(
        QStringLiteral("Edit Shortcuts"), context, content, {cancel, saveButton},
        [done](const std::optional<QVariant>& v) {
            // True when the dialog closed with a result, which Save passes and Cancel does not.
            // The value itself is not looked at.
            if (done) done(v.has_value());
        },
        options);
}

} // namespace penmark::library
