/*
 * Offers sections as radio rows, flat or under collapsible page headers, and answers the one
 * chosen. The view builds its rows once from the input; after that, choosing and expanding only
 * change its state and the widgets already there. Each choice emits selectionChanged, which the
 * dialog function uses to keep the Move button in step with moveAllowed. The answer leaves through
 * the presenter as a QVariant and reaches the caller as an optional id.
 */
#include "import/dialogs/MoveToSectionDialog.h"

#include "app/hub/SectionPageTexts.h"
#include "data/hub/HubIds.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/widgets/Buttons.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace penmark::import {

using namespace ui;

namespace {
// The tallest the list gets before it scrolls.
constexpr int kMaxListHeight = 420;
} // namespace

// Settles the preselection before building the rows, because addRow reads m_selected and the page
// loop reads m_expanded. The input is copied into m_input, since labels and moveAllowed go on
// using it after the caller's object is gone.
MoveToSectionView::MoveToSectionView(const MoveToSectionInput& input, QWidget* parent)
    : QWidget(parent), m_input(input), m_group(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("move_to_section"));
    setFixedWidth(400);
    if (!input.sectionIds.isEmpty()) {
        // A current section that isn't offered, such as "" for books from several sections,
        // preselects the first one offered, and no page group starts open. With no sections at
        // all, m_selected stays none.
        if (!input.sectionIds.contains(input.currentSectionId)) {
            m_selected = input.sectionIds.first();
        } else {
            m_selected = input.currentSectionId;
            if (input.sectionPageMapping && input.sectionPageMapping->contains(input.currentSectionId))
                m_expanded.insert(input.sectionPageMapping->value(input.currentSectionId));
        }
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("move_to_section_list"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget(m_scroll);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The flat list puts the current section on top and keeps the given order for the rest: a, b,
    // c with b current shows b, a, c.
    if (!input.sectionPageMapping) {
        if (input.sectionIds.contains(input.currentSectionId)) addRow(input.currentSectionId, m_column, column);
        for (const QString& id : input.sectionIds)
            if (id != input.currentSectionId) addRow(id, m_column, column);
    } else {
        QHash<QString, QStringList> byPage;
        // A section without a page lands under the default page. Within a page the order of
        // sectionIds is kept.
        for (const QString& id : input.sectionIds)
            byPage[input.sectionPageMapping->value(id, kDefaultPageId)] << id;
        QStringList keys = byPage.keys();
        // QHash gives its keys in no fixed order, so sorting keeps the groups in the same place
        // each time. The sort is by page id, not by the title shown.
        std::sort(keys.begin(), keys.end());
        for (const QString& key : keys) {
            auto* header = new QToolButton(m_column);
            header->setObjectName(QStringLiteral("move_to_section_page"));
            header->setProperty("variant", QStringLiteral("bare"));
            header->setProperty("textStyle", QStringLiteral("bodyMedium"));
            header->setProperty("textWeight", QStringLiteral("bold"));
            header->setProperty("pageKey", key);
            header->setText(input.pageTitles.value(key, key));
            header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            header->setCheckable(true);
            header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            column->addWidget(header);
            auto* body = new QWidget(m_column);
            auto* rows = new QVBoxLayout(body);
            rows->setContentsMargins(16, 0, 0, 0);
            rows->setSpacing(0);
            for (const QString& id : byPage.value(key)) addRow(id, body, rows);
            column->addWidget(body);
            m_groupHeaders << header;
            m_groupBodies.insert(key, body);
            const bool open = m_expanded.contains(key);
            // The opening state is set before toggled is connected, so it doesn't run setExpanded
            // while the list is still half built.
            header->setChecked(open);
            header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            body->setVisible(open);
            connect(header, &QToolButton::toggled, this, [this, key](bool on) { setExpanded(key, on); });
        }
    }
    column->addStretch(1);
    m_scroll->setWidget(m_column);
    // The list lies on the dialog's own surface.
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the widget's background filling on.
    m_column->setAutoFillBackground(false);
    outer->addWidget(m_scroll);
    fitHeight();
}

// Adds one radio row to the given layout and records it in m_rows, so that order is the order
// shown. A section without a title shows its id.
QRadioButton* MoveToSectionView::addRow(const QString& id, QWidget* parent, QVBoxLayout* column) {
    const QString label =
        hubtexts::moveRowLabel(m_input.sectionTitles.value(id, id), id == m_input.currentSectionId);
    auto* row = new QRadioButton(label, parent);
    row->setObjectName(QStringLiteral("move_to_section_row"));
    row->setProperty("sectionId", id);
    row->setMinimumHeight(40);
    row->setChecked(m_selected == id);
    // Radio buttons exclude each other by themselves only under the same parent. The shared group
    // keeps a single choice across the bodies of different pages.
    m_group->addButton(row);
    // clicked comes from the user and not from setChecked, so select can check rows without being
    // called again.
    connect(row, &QRadioButton::clicked, this, [this, id] { select(id); });
    column->addWidget(row);
    m_rows << row;
    return row;
}

// Checking the matching row makes the button group uncheck the previous one. The signal goes out
// even when the same section is chosen again.
void MoveToSectionView::select(const QString& sectionId) {
    m_selected = sectionId;
    for (QRadioButton* r : m_rows)
        if (r->property("sectionId").toString() == sectionId) r->setChecked(true);
    emit selectionChanged();
}

// Reached both from a header's toggle and from direct calls, so it brings the set, the body and
// the header into line whichever changed first.
void MoveToSectionView::setExpanded(const QString& pageKey, bool expanded) {
    if (expanded)
        m_expanded.insert(pageKey);
    else
        m_expanded.remove(pageKey);
    if (QWidget* body = m_groupBodies.value(pageKey)) body->setVisible(expanded);
    for (QToolButton* h : m_groupHeaders)
        if (h->property("pageKey").toString() == pageKey) {
            // Without the blocker, setChecked would emit toggled and enter this method a second
            // time.
            const QSignalBlocker quiet(h);
            h->setChecked(expanded);
            h->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
        }
    fitHeight();
}

QStringList MoveToSectionView::rowLabels() const {
    QStringList out;
    for (QRadioButton* r : m_rows) out << r->text();
    return out;
}

// No selection is passed on as an empty id.
bool MoveToSectionView::moveAllowed() const {
    return hubtexts::moveEnabled(m_selected.value_or(QString()), m_input.currentSectionId);
}

// Hidden page bodies don't count in the size hint, so this has to run after each expand or
// collapse. In a flat list with rows at their minimum of 40, five rows give 200, while twelve
// would need 480, get 420 and scroll.
void MoveToSectionView::fitHeight() {
    m_column->adjustSize();
    m_scroll->setFixedHeight(std::min(m_column->sizeHint().height(), kMaxListHeight));
}

void askMoveToSection(QWidget* context, const MoveToSectionInput& input, SectionAnswer done) {
    auto* view = new MoveToSectionView(input);
    auto* cancel = new TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("move_to_section_cancel"));
    auto* move = new FilledButton(QStringLiteral("Move"));
    move->setObjectName(QStringLiteral("move_to_section_move"));
    const auto follow = [view, move] {
        const bool allowed = view->moveAllowed();
        move->setEnabled(allowed);
        move->setToolTip(allowed ? QString() : hubtexts::kAlreadyInSection);
    };
    // The preselection was made before anyone could listen for selectionChanged, so the button's
    // first state is set by hand.
    follow();
    QObject::connect(view, &MoveToSectionView::selectionChanged, move, follow);
    // Closes without a value, so Cancel reaches done as none, just like dismissal.
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { AdaptiveDialogPresenter::closeFrom(cancel); });
    QObject::connect(move, &QPushButton::clicked, move, [move, view] {
        if (view->moveAllowed()) AdaptiveDialogPresenter::closeFrom(move, *view->selected());
    });
    PresentOptions options;
    // Matches the fixed width of the view; change the two together.
    options.contentWidth = 400;
    AdaptiveDialogPresenter::open(
        QStringLiteral("Move selected to section"), context, view, {cancel, move},
        [done](const std::optional<QVariant>& v) {
            if (done) done(v ? std::optional<QString>(v->toString()) : std::nullopt);
        },
        options);
}

} // namespace penmark::import
