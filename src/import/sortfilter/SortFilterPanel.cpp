/*
 * Shows the sort and filter choices as columns of rows and reports each new state to its host. The
 * panel owns a copy of the state: a click or typed bound computes the next state from that copy
 * and hands it to change, which stores it, redraws the rows and then calls the host. The
 * constructor builds the columns, lets equalColumns fix one width for all of them, and calls
 * refresh to show the real state.
 */
#include "import/sortfilter/SortFilterPanel.h"

#include "app/hub/SortFilterRules.h"
#include "ui/widgets/MenuRow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace penmark::import {

namespace {
constexpr char32_t kCheckIcon = 0xE5CA;
// A status or tag row swaps between these two glyphs as it is switched on and off.
constexpr char32_t kBoxChecked = 0xE834;
constexpr char32_t kBoxEmpty = 0xE835;
constexpr char32_t kAscendingIcon = 0xE5D8;
constexpr char32_t kDescendingIcon = 0xE5DB;
constexpr char32_t kClearAllIcon = 0xE0B8;

// The switch has no default, so a compiler can warn when a new field lacks an icon.
char32_t sortIcon(SortField f) {
    switch (f) {
    case SortField::dateAdded: return 0xE916;  // date_range
    case SortField::dateOpened: return 0xE889; // history
    case SortField::title: return 0xE262;      // sort_by_alpha
    case SortField::series: return 0xE02F;     // library_books
    case SortField::wordCount: return 0xE1DB;  // numbers
    case SortField::bookCount: return 0xE53B;  // layers
    }
    // Reached only by a value that none of the cases names.
    return 0xE164;
}

QLabel* header(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("textStyle", QStringLiteral("labelSmall"));
    label->setProperty("textWeight", QStringLiteral("bold"));
    label->setProperty("textRole", QStringLiteral("secondary"));
    label->setContentsMargins(16, 8, 16, 4);
    return label;
}

// Only the thickness is fixed; the layout stretches the line along its other direction.
QFrame* rule(Qt::Orientation o, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setProperty("surface", QStringLiteral("divider"));
    if (o == Qt::Horizontal) line->setFixedHeight(1);
    else line->setFixedWidth(1);
    return line;
}
} // namespace

QWidget* SortFilterPanel::create(QWidget* parent, const SortFilterState& state,
                                 const std::function<void(const SortFilterState&)>& onChange,
                                 const QSet<QString>& tags, bool filtersOffered) {
    return new SortFilterPanel(state, onChange, tags, filtersOffered, parent);
}

SortFilterPanel::SortFilterPanel(const SortFilterState& state, std::function<void(const SortFilterState&)> onChange,
                                 const QSet<QString>& tags, bool showFilters, QWidget* parent)
    : QWidget(parent), m_state(state), m_onChange(std::move(onChange)) {
    setObjectName(QStringLiteral("sort_filter_panel"));
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 8, 0, 8);
    columns->setSpacing(0);
    // Makes a column box and returns its layout; callers get the box back through parentWidget().
    // Adding the box to m_columns is what makes equalColumns measure and size it.
    const auto column = [this](const QString& name) {
        auto* box = new QWidget(this);
        box->setObjectName(name);
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        m_columns.append(box);
        return rows;
    };

    // Sort.
    auto* sortColumn = column(QStringLiteral("sort_column"));
    sortColumn->addWidget(header(kSortByHeader, this));
    // This list sets the order of the rows on screen; m_sortRows only finds a row by its field.
    for (const SortField f : {SortField::dateAdded, SortField::dateOpened, SortField::title, SortField::series,
                              SortField::wordCount, SortField::bookCount}) {
        auto* row = new ui::MenuRow(sortIcon(f), sortOptionLabel(f), this);
        // The next state is computed from m_state at the time of the click, so earlier choices
        // made in the open panel are kept.
        connect(row, &QAbstractButton::clicked, this, [this, f] { change(withSortBy(m_state, f)); });
        m_sortRows.insert(f, row);
        sortColumn->addWidget(row);
    }
    sortColumn->addWidget(rule(Qt::Horizontal, this));
    // The text stays empty here because equalColumns tries both direction texts and refresh then
    // sets the right one.
    m_direction = new ui::MenuRow(kDescendingIcon, QString(), this);
    m_direction->setObjectName(QStringLiteral("sort_direction"));
    connect(m_direction, &QAbstractButton::clicked, this, [this] { change(withDirectionFlipped(m_state)); });
    sortColumn->addWidget(m_direction);
    m_clearAll = new ui::MenuRow(kClearAllIcon, kClearAll, this);
    m_clearAll->setObjectName(QStringLiteral("sort_clear_all"));
    connect(m_clearAll, &QAbstractButton::clicked, this, [this] {
        // The cleared state reaches the host before the popup closes.
        change(clearedSortFilter());
        closePopup();
    });
    sortColumn->addWidget(m_clearAll);
    sortColumn->addStretch(1);
    columns->addWidget(sortColumn->parentWidget());

    // Without filters the status and tag maps stay empty and no tag scroll area is made, so the
    // loops in equalColumns and refresh simply pass over them.
    if (showFilters) {
        // Status.
        columns->addWidget(rule(Qt::Vertical, this));
        auto* statusColumn = column(QStringLiteral("status_column"));
        statusColumn->addWidget(header(kStatusFilterHeader, this));
        for (const WritingStatus s : kAllWritingStatuses) {
            auto* row = new ui::MenuRow(kBoxEmpty, writingStatusLabel(s), this);
            connect(row, &QAbstractButton::clicked, this, [this, s] { change(withStatusToggled(m_state, s)); });
            m_statusRows.insert(s, row);
            statusColumn->addWidget(row);
        }
        statusColumn->addStretch(1);
        columns->addWidget(statusColumn->parentWidget());

        // Tags, in code-unit order whatever order the host gathered them in.
        columns->addWidget(rule(Qt::Vertical, this));
        auto* tagColumn = column(QStringLiteral("tag_column"));
        tagColumn->addWidget(header(kTagFilterHeader, this));
        m_tagOrder = sortedTags(tags);
        // With no tags a label takes the place of the list, and m_tagRows stays empty.
        if (m_tagOrder.isEmpty()) {
            m_noTags = new QLabel(kNoTagsAvailable, this);
            m_noTags->setObjectName(QStringLiteral("no_tags_available"));
            m_noTags->setProperty("textRole", QStringLiteral("secondary"));
            m_noTags->setContentsMargins(16, 8, 16, 8);
            tagColumn->addWidget(m_noTags);
            tagColumn->addStretch(1);
        } else {
            auto* scroll = new QScrollArea(this);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            // Without a horizontal bar, text that is too wide would be cut off, so equalColumns
            // gives this area a minimum width.
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // equalColumns reads this limit back to decide whether the vertical bar needs room.
            scroll->setMaximumHeight(300);
            auto* list = new QWidget(scroll);
            auto* rows = new QVBoxLayout(list);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(0);
            for (const QString& tag : m_tagOrder) {
                auto* row = new ui::MenuRow(kBoxEmpty, tag, list);
                connect(row, &QAbstractButton::clicked, this, [this, tag] { change(withTagToggled(m_state, tag)); });
                m_tagRows.insert(tag, row);
                rows->addWidget(row);
            }
            rows->addStretch(1);
            scroll->setWidget(list);
            m_tagScroll = scroll;
            tagColumn->addWidget(scroll, 1);
        }
        columns->addWidget(tagColumn->parentWidget());

        // Word counts: the fields start empty at each opening; the bounds in
        // force stay until edited.
        columns->addWidget(rule(Qt::Vertical, this));
        auto* wordColumn = column(QStringLiteral("word_count_column"));
        wordColumn->setSpacing(4);
        wordColumn->addWidget(header(kWordCountHeader, this));
        // Builds one caption with its edit below and returns the edit. The stretch after the
        // fixed-width edit keeps it at the left, in line with its caption.
        const auto field = [this, wordColumn](const QString& label, const QString& hint) {
            auto* caption = new QLabel(label, wordColumn->parentWidget());
            caption->setContentsMargins(16, 4, 16, 0);
            wordColumn->addWidget(caption);
            auto* edit = new QLineEdit(wordColumn->parentWidget());
            edit->setPlaceholderText(hint);
            edit->setFixedWidth(120);
            edit->setProperty("variant", QStringLiteral("outlined"));
            edit->setProperty("density", QStringLiteral("dense"));
            // The rows' type: at the field's fixed width the larger one cuts
            // the longer hint.
            edit->setProperty("textStyle", QStringLiteral("bodyMedium"));
            auto* indent = new QHBoxLayout();
            indent->setContentsMargins(16, 0, 16, 0);
            indent->addWidget(edit);
            indent->addStretch(1);
            wordColumn->addLayout(indent);
            return edit;
        };
        m_min = field(kMinLabel, kMinHint);
        m_min->setObjectName(QStringLiteral("min_word_count"));
        m_max = field(kMaxLabel, kMaxHint);
        m_max->setObjectName(QStringLiteral("max_word_count"));
        // textEdited fires for the writer's typing but not for setText, so only real typing can
        // change a bound.
        connect(m_min, &QLineEdit::textEdited, this,
                [this](const QString& text) { change(withMinWordCountText(m_state, text)); });
        connect(m_max, &QLineEdit::textEdited, this,
                [this](const QString& text) { change(withMaxWordCountText(m_state, text)); });
        wordColumn->addStretch(1);
        columns->addWidget(wordColumn->parentWidget());
    }
    // Measuring leaves every row marked and the clear row shown. refresh must follow to bring back
    // the look of the actual state.
    equalColumns();
    refresh();
}

// Polishing comes before any measuring, since the style decides the fonts and the fonts decide the
// size hints.
void SortFilterPanel::equalColumns() {
    // Each column takes the width of the widest form its contents can take:
    // every row marked (weight 600, the sort row's check after its label),
    // either direction text and the clear row shown. All columns then take
    // the widest of those, so no choice made in the open panel cuts a text.
    ensurePolished();
    for (ui::MenuRow* row : std::as_const(m_sortRows)) {
        row->setEmphasis(true);
        row->setTrailing(kCheckIcon);
    }
    for (ui::MenuRow* row : std::as_const(m_statusRows)) {
        row->setEmphasis(true);
        row->setGlyph(kBoxChecked);
    }
    for (ui::MenuRow* row : std::as_const(m_tagRows)) {
        row->setEmphasis(true);
        row->setGlyph(kBoxChecked);
    }
    // A hidden widget takes no part in its layout's size hint, so the row is shown while widths
    // are taken.
    m_clearAll->setVisible(true);
    if (m_tagScroll) {
        // The tag list scrolls vertically: room for its bar when it will show.
        QWidget* list = m_tagScroll->widget();
        // The rows have just been marked, and a cached hint could still hold their narrower width.
        list->layout()->invalidate();
        const QSize wanted = list->sizeHint();
        // A list 420 high exceeds the limit of 300 and gets the bar's width added; one 200 high
        // gets nothing.
        const int bar = wanted.height() > m_tagScroll->maximumHeight()
                            ? m_tagScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tagScroll)
                            : 0;
        // A scroll area caps its own size hint, so the minimum width carries the list's real width
        // into the column's measure.
        m_tagScroll->setMinimumWidth(wanted.width() + bar);
    }
    int widest = 0;
    // Keeps a running maximum over all columns and both passes. The layouts are invalidated each
    // time, or the second direction text could be measured with the first one's hint.
    const auto measure = [&] {
        for (QWidget* box : std::as_const(m_columns)) {
            box->layout()->invalidate();
            widest = std::max(widest, box->sizeHint().width());
        }
    };
    // A copy is flipped, so the panel's own direction is not changed by measuring.
    SortFilterState flipped = m_state;
    for (const bool ascending : {false, true}) {
        flipped.ascending = ascending;
        m_direction->setText(directionLabel(flipped));
        measure();
    }
    // If the widest hint is 190 in one pass and 210 in the other, every column gets 210. The fixed
    // width also keeps columns from shifting when rows are marked later.
    for (QWidget* box : std::as_const(m_columns)) box->setFixedWidth(widest);
}

// The one way to a new state. Storing comes first because refresh reads m_state, and the host is
// told last, when the panel already shows the choice.
void SortFilterPanel::change(const SortFilterState& next) {
    m_state = next;
    refresh();
    if (m_onChange) m_onChange(next);
}

// Redraws the rows from m_state alone, so it can be repeated freely. It leaves the word count
// fields alone, which keeps the writer's text and cursor in place while typing.
void SortFilterPanel::refresh() {
    for (auto it = m_sortRows.cbegin(); it != m_sortRows.cend(); ++it) {
        // Sorting has one field at a time, so at most one row keeps the check and the emphasis.
        const bool current = it.key() == m_state.sortBy;
        it.value()->setEmphasis(current);
        it.value()->setTrailing(current ? kCheckIcon : 0);
    }
    m_direction->setText(directionLabel(m_state));
    m_direction->setGlyph(m_state.ascending ? kAscendingIcon : kDescendingIcon);
    m_clearAll->setVisible(panelShowsClearAll(m_state));
    for (auto it = m_statusRows.cbegin(); it != m_statusRows.cend(); ++it) {
        const bool on = m_state.selectedStatuses.contains(it.key());
        it.value()->setGlyph(on ? kBoxChecked : kBoxEmpty);
        it.value()->setEmphasis(on);
    }
    for (auto it = m_tagRows.cbegin(); it != m_tagRows.cend(); ++it) {
        // A selected tag without a row is not drawn, but this loop leaves it in the state.
        const bool on = m_state.selectedTags.contains(it.key());
        it.value()->setGlyph(on ? kBoxChecked : kBoxEmpty);
        it.value()->setEmphasis(on);
    }
}

void SortFilterPanel::closePopup() {
    QWidget* popup = window();
    // window() is the panel itself when it has no parent, and may be an ordinary window when the
    // panel is embedded; neither is closed, only a surrounding popup.
    if (popup != this && popup->windowType() == Qt::Popup) popup->close();
}

// Accepting presses and releases on the panel's blank parts stops Qt from passing them on to the
// parent widget.
void SortFilterPanel::mousePressEvent(QMouseEvent* event) { event->accept(); }
void SortFilterPanel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

} // namespace penmark::import
