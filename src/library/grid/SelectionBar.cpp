/*
 * Keeps a floating bar on screen while a holder is in selection mode. The holder's signals drive
 * SelectionBar, which builds a new content value on each refresh and passes it to the panel, whose
 * buttons call what that content holds. One bar is active at a time across all holders, so showing
 * one first hides the other. The panel itself is placed by the overlay host of the window that the
 * context widget belongs to.
 */
#include "library/grid/SelectionBar.h"

#include "app/shell/OverlayHost.h"
#include "app/shell/ShellLayout.h"
#include "library/grid/CardRules.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/Elevation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace penmark::grid {

namespace {

// Returned by reference so that show and hide can assign it; the QPointer becomes null by itself
// if the bar is destroyed.
QPointer<SelectionBar>& activeBar() {
    static QPointer<SelectionBar> bar;
    return bar;
}

QPushButton* textButton(const QString& text, QWidget* parent, std::optional<ui::ColorRole> tone = {}) {
    auto* b = new ui::TextButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    if (tone) b->setProperty("tone", ui::colorRoleName(*tone));
    return b;
}

// Calling an empty std::function throws, so a button without an action does nothing instead.
void call(const std::function<void()>& f) {
    if (f) f();
}

} // namespace

SelectionBarPanel::SelectionBarPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("selectionBar"));
    setProperty("surface", QStringLiteral("floatingBar"));
    ui::setElevation(this, 6);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 10, 12, 10);
    row->setSpacing(4);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("selectionCount"));
    m_label->setProperty("textStyle", QStringLiteral("titleMedium"));
    m_label->setProperty("textWeight", QStringLiteral("semibold"));
    row->addWidget(m_label);
    row->addStretch(1);
    m_toggleAll = textButton(QString(), this);
    m_move = textButton(QStringLiteral("Move"), this);
    m_status = textButton(QStringLiteral("Change Status"), this);
    m_delete = textButton(QStringLiteral("Delete"), this, ui::ColorRole::destructive);
    m_confirm = textButton(QStringLiteral("Confirm"), this);
    m_cancel = textButton(QStringLiteral("Cancel"), this, ui::ColorRole::onSurfaceVariant);
    for (QPushButton* b : {m_toggleAll, m_move, m_status, m_delete, m_confirm, m_cancel}) row->addWidget(b);
    // Each lambda looks into m_content when the click comes, so setContent can change the actions
    // without connecting again.
    connect(m_toggleAll, &QPushButton::clicked, this, [this] { call(m_content.onToggleAll); });
    connect(m_move, &QPushButton::clicked, this, [this] { call(m_content.onMove); });
    connect(m_status, &QPushButton::clicked, this, [this] { call(m_content.onChangeStatus); });
    connect(m_delete, &QPushButton::clicked, this, [this] { call(m_content.onDelete); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { call(m_content.onConfirm); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { call(m_content.onCancel); });
}

void SelectionBarPanel::setContent(const SelectionBarContent& content) {
    m_content = content;
    m_label->setText(content.label);
    m_toggleAll->setText(content.toggleAllLabel);
    // Only this button disappears when its action is missing; Move and Delete stay visible and do
    // nothing without theirs.
    m_status->setVisible(bool(content.onChangeStatus));
}

// The width is 8388607, far wider than a screen, so the real width is left to whoever places the
// panel; the height is the layout's own.
QSize SelectionBarPanel::sizeHint() const { return {QWIDGETSIZE_MAX / 2, QFrame::sizeHint().height()}; }

QString SelectionBarPanel::label() const { return m_label->text(); }

QStringList SelectionBarPanel::buttonTexts() const {
    QStringList out;
    for (QPushButton* b : {m_toggleAll, m_move, m_status, m_delete, m_confirm, m_cancel})
        if (!b->isHidden()) out << b->text();
    return out;
}

// Matches the current text, so the toggle button is found only under the label it has now. Gives
// null for a hidden button or an unknown text.
QPushButton* SelectionBarPanel::button(const QString& text) const {
    for (QPushButton* b : {m_toggleAll, m_move, m_status, m_delete, m_confirm, m_cancel})
        if (!b->isHidden() && b->text() == text) return b;
    return nullptr;
}

// ------------------------------------------------------------------ the bar

SelectionBar::SelectionBar(SelectionHolder* holder, std::function<QWidget*()> contextOf,
                           std::function<int()> selectableCount, Actions actions, QString noun, QObject* parent)
    : QObject(parent), m_holder(holder), m_contextOf(std::move(contextOf)),
      m_selectableCount(std::move(selectableCount)), m_actions(std::move(actions)), m_noun(std::move(noun)) {
    if (!holder) return;
    // While there is no context widget, a mode change neither shows nor hides the bar.
    connect(holder, &SelectionHolder::selectionModeChanged, this, [this](bool on) {
        if (!m_contextOf || !m_contextOf()) return;
        if (on) show();
        else hide();
    });
    connect(holder, &SelectionHolder::selectedCountChanged, this, &SelectionBar::refresh);
    connect(holder, &SelectionHolder::selectedIdsChanged, this, &SelectionBar::refresh);
}

SelectionBar::~SelectionBar() { hide(); }

SelectionBar* SelectionBar::active() { return activeBar(); }

SelectionBarContent SelectionBar::buildContent() const {
    SelectionBarContent c;
    if (!m_holder) return c;
    const int selectable = m_selectableCount ? m_selectableCount() : 0;
    // Taken once for this content, so the toggle action keeps to the state its label was built
    // from until the next refresh.
    const bool all = allSelected(int(m_holder->selectedIds().size()), selectable);
    c.label = selectionCountLabel(m_holder->selectedCount(), m_noun);
    c.toggleAllLabel = toggleAllLabel(int(m_holder->selectedIds().size()), selectable);
    // The callbacks hold a guarded pointer to the holder instead of this bar, so they do nothing
    // once the holder is gone.
    QPointer<SelectionHolder> holder = m_holder;
    c.onToggleAll = [holder, all] {
        if (!holder) return;
        // The holder's function is looked up at the click, so the actions of a grid installed in
        // the meantime are the ones that run.
        const auto& f = all ? holder->deselectAll : holder->selectAll;
        if (f) f();
    };
    c.onMove = m_actions.onMove;
    c.onDelete = m_actions.onDelete;
    c.onChangeStatus = m_actions.onChangeStatus;
    const auto leave = [holder] {
        if (holder && holder->leaveSelectionMode) holder->leaveSelectionMode();
    };
    c.onCancel = leave;
    // Confirm ends the selection as Cancel does: the actions have run.
    c.onConfirm = leave;
    return c;
}

void SelectionBar::show() {
    QWidget* context = m_contextOf ? m_contextOf() : nullptr;
    if (!context) return;
    // The other bar's hide also clears the active mark, which is set again at the end for this
    // one.
    if (SelectionBar* other = activeBar(); other && other != this) other->hide();
    // Takes down this bar's own earlier panel, so a second show replaces it instead of adding
    // another.
    hide();
    // The window's overlay layer shows one piece at a time: the bar of
    // another view that is still there goes.
    QWidget* window = context->window();
    shell::OverlayHost* host = shell::OverlayHost::of(window);
    if (!host) host = new shell::OverlayHost(window);
    auto* panel = new SelectionBarPanel;
    panel->setContent(buildContent());
    m_panel = panel;
    // Over the pages only: the sidebar beside them stays reachable.
    QWidget* area = context;
    while (area && !qobject_cast<shell::PageSwitcher*>(area)) area = area->parentWidget();
    // With no PageSwitcher among the context's ancestors, the search ends with a null area and the
    // placement gets that.
    host->show(panel, shell::OverlayPlacement{Qt::AlignBottom | Qt::AlignHCenter, QMargins(16, 16, 16, 16), area});
    // Set only after hide above, which would clear the mark again.
    activeBar() = this;
}

void SelectionBar::hide() {
    if (m_panel) {
        SelectionBarPanel* panel = m_panel;
        // Cleared before the host is called, so a nested hide finds no panel and a refresh changes
        // nothing.
        m_panel = nullptr;
        shell::OverlayHost* host = shell::OverlayHost::of(panel);
        // Without a host, or when the host does not take the panel down, it is disposed of here.
        // Deletion is deferred because Cancel can lead here from a click on one of the panel's own
        // buttons.
        if (!host || !host->hide(panel)) {
            panel->hide();
            panel->deleteLater();
        }
    }
    // Another bar's mark is left alone, as when an inactive bar is destroyed.
    if (activeBar() == this) activeBar() = nullptr;
}

void SelectionBar::refresh() {
    // Count and ids arrive as separate signals, also while no bar is up; then there is nothing to
    // update.
    if (!m_panel) return;
    if (m_contextOf && !m_contextOf()) return;
    m_panel->setContent(buildContent());
}

} // namespace penmark::grid
