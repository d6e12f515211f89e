/*
 * Builds the left column of the import review: a tree view over ImportFileListModel, with a header
 * above it showing the counts. The viewport's mouse events are caught in eventFilter, which pairs
 * a press with its release, and clickAt decides whether a check box, a section or a file was hit
 * and tells ImportReviewState. The state's signals come back the other way and refresh the header
 * or scroll to the current file. Which sections are open is kept by category name in m_expanded,
 * because the view forgets it on a model reset; applyExpansion puts it back for each batch of
 * categories.
 */
#include "import/filelist/ImportFileListPanel.h"

#include "app/state/ScreenStartValues.h"
#include "import/ImportIcons.h"
#include "import/filelist/ImportFileListDelegate.h"
#include "import/filelist/ImportFileListModel.h"
#include "import/review/ImportReviewState.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

namespace penmark::import {

using ui::currentTheme;

CountBadges::CountBadges(QWidget* parent) : QWidget(parent) {
    setProperty("textStyle", QStringLiteral("labelMedium"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The size hint is measured in the widget's font and the size policy is Fixed, so the layout has
// to hear of a new font or the badges keep their old width.
void CountBadges::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateGeometry();
}

// The width depends on the numbers, so going from 9 to 10 can need more room: the layout is told
// as well as the paint. Unchanged counts cost nothing.
void CountBadges::setCounts(int checked, int total) {
    if (checked == m_checked && total == m_total) return;
    m_checked = checked;
    m_total = total;
    updateGeometry();
    update();
}

QSize CountBadges::sizeHint() const {
    return QSize(countBadgesWidth(fontMetrics(), m_checked, m_total), fontMetrics().height() + 8);
}

void CountBadges::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintCountBadges(&p, rect(), font(), m_checked, m_total, false);
}

ImportFileListPanel::ImportFileListPanel(ImportReviewState* state, QWidget* parent)
    : QWidget(parent), m_state(state) {
    setObjectName(QStringLiteral("import_file_list_panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("import_file_list_header"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 12, 16, 8);
    headerColumn->setSpacing(4);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    titleRow->addWidget(new ui::icons::IconLabel(icons::kBooksHeader, 20, ui::ColorRole::primary, header));
    auto* books = new QLabel(QStringLiteral("Books"), header);
    books->setObjectName(QStringLiteral("import_file_list_title"));
    books->setProperty("textStyle", QStringLiteral("titleMedium"));
    books->setProperty("textWeight", QStringLiteral("semibold"));
    titleRow->addWidget(books);
    titleRow->addStretch(1);
    m_counts = new CountBadges(header);
    titleRow->addWidget(m_counts);
    headerColumn->addLayout(titleRow);
    auto* buttonRow = new QHBoxLayout();
    m_selectAll = new ui::TextButton(QString(), header);
    m_selectAll->setObjectName(QStringLiteral("import_select_all"));
    m_selectAll->setProperty("textStyle", QStringLiteral("labelMedium"));
    m_selectAll->setIconSize(QSize(16, 16));
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        if (m_state) m_state->toggleAll();
    });
    buttonRow->addWidget(m_selectAll);
    buttonRow->addStretch(1);
    headerColumn->addLayout(buttonRow);
    column->addWidget(header);

    m_model = new ImportFileListModel(state, this);
    m_delegate = new ImportFileListDelegate(this);
    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("import_file_list"));
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(false);
    // The user cannot open or close a section through the view itself. setExpanded still works
    // from code, so setCategoryExpanded stays the one way a click changes a section, and
    // m_expanded agrees with the view.
    m_view->setItemsExpandable(false);
    m_view->setExpandsOnDoubleClick(false);
    m_view->setIndentation(0);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setFrameShape(QFrame::NoFrame);
    // Without tracking, moves arrive only while a button is held, and the name tooltip in
    // eventFilter would not start.
    m_view->setMouseTracking(true);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setAnimated(false);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setProperty("variant", QStringLiteral("bare"));
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_model);
    m_delegate->setExpandedTest([this](const QModelIndex& i) { return m_view->isExpanded(i); });
    m_view->viewport()->installEventFilter(this);
    column->addWidget(m_view, 1);

    // Filled before applyExpansion runs below, which reads it. A category without an entry counts
    // as expanded.
    m_expanded = state::importListStartExpanded(state->visibleFiles(), state->categoryByFile());
    // Connected after setModel, so the view has handled the reset, and dropped its open sections,
    // before they are restored here.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyExpansion(0, m_model->rowCount());
        refreshHeader();
    });
    // A top-level insert is a new batch of categories. The signal's last row is inclusive and
    // applyExpansion's end is not: rows 4 to 6 become applyExpansion(4, 7). Rows inserted under a
    // category are files and have nothing to expand.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid()) applyExpansion(first, last + 1);
    });
    connect(state, &ImportReviewState::checksChanged, this, &ImportFileListPanel::refreshHeader);
    connect(state, &ImportReviewState::selectionChanged, this, &ImportFileListPanel::scrollToCurrent);
    applyExpansion(0, m_model->rowCount());
    refreshHeader();

    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(kTooltipDelayMs);
    // The index is persistent: if its row goes away during the delay it turns invalid and no tip
    // is shown.
    connect(&m_tipTimer, &QTimer::timeout, this, [this] {
        if (m_tipIndex.isValid())
            QToolTip::showText(m_view->viewport()->mapToGlobal(m_tipPos), m_model->categoryName(m_tipIndex),
                               m_view->viewport());
    });
}

void ImportFileListPanel::applyExpansion(int from, int to) {
    for (int g = from; g < to; ++g) {
        const QModelIndex i = m_model->indexOfCategory(g);
        m_view->setExpanded(i, isExpanded(m_model->categoryName(i)));
    }
}

// The choice is stored first, so it also holds for a category whose row is not available yet: the
// loop finds nothing, and applyExpansion reads the entry when the batch arrives.
void ImportFileListPanel::setCategoryExpanded(const QString& category, bool expanded) {
    m_expanded.insert(category, expanded);
    for (int g = 0; g < m_model->rowCount(); ++g) {
        const QModelIndex i = m_model->indexOfCategory(g);
        if (m_model->categoryName(i) == category) m_view->setExpanded(i, expanded);
    }
}

// The button's label follows the counts: 4 of 5 checked reads "Select All", 5 of 5 reads "Deselect
// All".
void ImportFileListPanel::refreshHeader() {
    if (!m_state) return;
    const int checked = m_state->checkedCount();
    const int total = int(m_state->visibleFiles().size());
    m_counts->setCounts(checked, total);
    const bool all = checked == total;
    m_selectAll->setText(all ? QStringLiteral("Deselect All") : QStringLiteral("Select All"));
    ui::icons::setIcon(m_selectAll, all ? icons::kDeselectAll : icons::kSelectAll, 16, ui::ColorRole::primary);
}

void ImportFileListPanel::scrollToCurrent() {
    if (!m_state) return;
    const auto current = m_state->currentFile();
    if (!current) return;
    // This can fetch the file's category. The rowsInserted handler then runs at once, so
    // isExpanded below already answers for the new section. In a collapsed section the file has no
    // row on screen, and the list stays where it is.
    const QModelIndex i = m_model->indexOfFile(*current);
    if (i.isValid() && m_view->isExpanded(i.parent())) m_view->scrollTo(i);
}

// Moves the list as a side effect. The scroll has to come before visualRect, which gives the
// position at the moment of the call. A file that is not listed gives an empty rectangle.
QRect ImportFileListPanel::rowRect(const QString& path) {
    const QModelIndex i = m_model->indexOfFile(path);
    if (!i.isValid()) return {};
    m_view->scrollTo(i);
    return m_view->visualRect(i);
}

// Uses the same area as clickAt, so a click inside this rectangle counts as one on the box.
QRect ImportFileListPanel::checkBoxRect(const QString& path) {
    const QRect row = rowRect(path);
    return row.isValid() ? ImportFileListDelegate::checkBoxArea(row, false) : QRect();
}

// Looks only through the categories the model has handed out so far; for another name the
// rectangle is empty.
QRect ImportFileListPanel::categoryRect(const QString& category) {
    for (int g = 0; g < m_model->rowCount(); ++g) {
        const QModelIndex i = m_model->indexOfCategory(g);
        if (m_model->categoryName(i) == category) {
            m_view->scrollTo(i);
            return m_view->visualRect(i);
        }
    }
    return {};
}

QRect ImportFileListPanel::categoryCheckBoxRect(const QString& category) {
    const QRect row = categoryRect(category);
    return row.isValid() ? ImportFileListDelegate::checkBoxArea(row, true) : QRect();
}

void ImportFileListPanel::clickAt(const QPoint& pos, Qt::KeyboardModifiers modifiers) {
    if (!m_state) return;
    const QModelIndex i = m_view->indexAt(pos);
    if (!i.isValid()) return;
    const QRect row = m_view->visualRect(i);
    if (i.data(ImportFileListModel::IsCategoryRole).toBool()) {
        const QStringList files = m_model->filesOf(i);
        if (ImportFileListDelegate::checkBoxArea(row, true).contains(pos)) {
            // The section's box checks all its files unless all are checked already. With a
            // checked and b and c not, change is b and c, set to true; with all three checked,
            // change is all three, set to false.
            bool all = true;
            for (const QString& f : files) all = all && m_state->isChecked(f);
            QStringList change;
            for (const QString& f : files)
                if (all || !m_state->isChecked(f)) change << f;
            m_state->setChecked(change, !all);
            return;
        }
        // Anywhere else on a category row flips the section.
        setCategoryExpanded(m_model->categoryName(i), !m_view->isExpanded(i));
        return;
    }
    const QString path = i.data(ImportFileListModel::PathRole).toString();
    // Tested before the tap, because the box lies inside the row and a tick would otherwise count
    // as a tap on the file too.
    if (ImportFileListDelegate::checkBoxArea(row, false).contains(pos)) {
        m_state->toggleFile(path);
        return;
    }
    // The keys held at the moment of the click.
    const bool shift = modifiers & Qt::ShiftModifier;
    // On macOS Qt reports Command as ControlModifier and Control as MetaModifier; either one
    // counts here.
    const bool controlOrMeta = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    m_state->tap(path, m_state->displayOrder(), shift, controlOrMeta);
}

// Press, release and double-click return true and so never reach the view's own handling.
bool ImportFileListPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        // Kept as a persistent index, so rows inserted between press and release do not make
        // another row look like the pressed one.
        if (me->button() == Qt::LeftButton) m_pressed = m_view->indexAt(me->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint pos = me->position().toPoint();
        if (me->button() == Qt::LeftButton && m_pressed.isValid() && m_view->indexAt(pos) == m_pressed)
            clickAt(pos, me->modifiers());
        // Cleared after use, so a release without its own press does nothing.
        m_pressed = QPersistentModelIndex();
        return true;
    }
    // The second press of a double-click arrives as this event and not as a press, so m_pressed
    // stays empty and the release after it is ignored: a double-click acts once.
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint pos = me->position().toPoint();
        const QModelIndex i = m_view->indexAt(pos);
        bool onName = false;
        if (i.isValid() && i.data(ImportFileListModel::IsCategoryRole).toBool()) {
            const QFontMetrics fm(currentTheme().text.labelSmall.font(font()));
            onName = ImportFileListDelegate::categoryNameArea(
                         m_view->visualRect(i), fm, i.data(ImportFileListModel::CheckedCountRole).toInt(),
                         i.data(ImportFileListModel::FileCountRole).toInt())
                         .contains(pos);
        }
        // Off the name, the pending tip is cancelled and a shown one hidden. Forgetting the index
        // lets the same category start a new delay later.
        if (!onName) {
            m_tipTimer.stop();
            m_tipIndex = QPersistentModelIndex();
            QToolTip::hideText();
        } else if (QModelIndex(m_tipIndex) != i) {
            // Only a change of category gets here. Moving on within the same name leaves the timer
            // running, and the tip opens where the pointer came in.
            m_tipIndex = i;
            m_tipPos = pos;
            m_tipTimer.start();
        }
        break;
    }
    case QEvent::Leave:
        m_tipTimer.stop();
        m_tipIndex = QPersistentModelIndex();
        break;
    case QEvent::ToolTip: return true; // shown by the timer, after its own delay
    default: break;
    }
    // Moves and leaves end here too, so the view still receives them for its hover state.
    return QWidget::eventFilter(watched, event);
}

} // namespace penmark::import
