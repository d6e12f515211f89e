/*
 * Lays out the log viewer's controls and keeps them in step with a shared state object. Clicks and
 * typing call the state, whose signals come back to redraw the selection, the text or the search
 * marks; the widgets do not update one another directly. The file actions get a fresh snapshot of
 * the state at the moment they run. The state object has to stay alive as long as the view is in
 * use.
 */
#include "hub/logs/LogsView.h"

#include "app/notices/ScreenActions.h"
#include "hub/logs/LogsDialogState.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/FlowLayout.h"
#include "ui/widgets/SearchField.h"

#include <algorithm>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::hub {

using namespace ui;

namespace {
constexpr char32_t kFolderIcon = 0xE2C8; // folder_open
constexpr char32_t kPrettyOn = 0xE177;
constexpr char32_t kPrettyOff = 0xE176;
constexpr char32_t kCopyIcon = 0xE14D;    // content_copy
constexpr char32_t kRefreshIcon = 0xE5D5; // refresh
constexpr char32_t kDeleteIcon = 0xE872;  // delete
constexpr char32_t kSaveIcon = 0xE161;    // save

QPushButton* iconText(const QString& text, char32_t icon, QWidget* parent) {
    auto* b = new TextButton(text, parent);
    icons::setIcon(b, icon, 18, ColorRole::primary);
    return b;
}
} // namespace

// Builds the widgets from top to bottom, then connects the state's signals, and draws once at the
// end.
LogsView::LogsView(LogsDialogState* state, QWidget* parent) : QWidget(parent), m_state(state) {
    setObjectName(QStringLiteral("logs_view"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);

    auto* chooser = new QHBoxLayout();
    m_files = new QComboBox(this);
    m_files->setObjectName(QStringLiteral("log_files"));
    m_files->addItems(state->files());
    chooser->addWidget(m_files, 1);
    QPushButton* folder = iconText(QStringLiteral("Open folder"), kFolderIcon, this);
    folder->setObjectName(QStringLiteral("log_open_folder"));
    chooser->addWidget(folder);
    v->addLayout(chooser);
    // This signal comes from the user's choice and not from a change made in code. Choosing the
    // file already selected sends it too, which reads that file again.
    connect(m_files, &QComboBox::activated, this,
            [this](int i) { m_state->select(m_files->itemText(i)); });
    connect(folder, &QPushButton::clicked, this,
            [this] { openLogsFolder(m_state->actionState()); });

    // The toolbar wraps onto further lines when the dialog is too narrow for all its controls.
    auto* bar = new QWidget(this);
    auto* flow = new FlowLayout(bar, 8, 4);
    m_search = new SearchField(bar);
    m_search->setObjectName(QStringLiteral("log_search"));
    m_search->setPlaceholderText(QStringLiteral("Search in log"));
    m_search->setFixedWidth(200);
    flow->addWidget(m_search);
    connect(m_search, &SearchField::textChanged, this,
            [this](const QString& t) { m_state->setSearchText(t); });
    m_pretty = new QToolButton(bar);
    m_pretty->setObjectName(QStringLiteral("log_pretty"));
    m_pretty->setToolTip(QStringLiteral("Pretty JSON toggle"));
    m_pretty->setAccessibleName(QStringLiteral("Pretty JSON toggle"));
    flow->addWidget(m_pretty);
    connect(m_pretty, &QToolButton::clicked, this, [this] { m_state->togglePretty(); });
    QPushButton* copy = iconText(QStringLiteral("Copy all"), kCopyIcon, bar);
    copy->setObjectName(QStringLiteral("log_copy"));
    flow->addWidget(copy);
    connect(copy, &QPushButton::clicked, this,
            [this] { copyLogToClipboard(m_state->actionState()); });
    auto* refresh = new QToolButton(bar);
    refresh->setObjectName(QStringLiteral("log_refresh"));
    refresh->setToolTip(QStringLiteral("Refresh log"));
    refresh->setAccessibleName(QStringLiteral("Refresh log"));
    icons::setIcon(refresh, kRefreshIcon, 20, ColorRole::onSurfaceVariant);
    flow->addWidget(refresh);
    connect(refresh, &QToolButton::clicked, this, [this] { m_state->refresh(); });
    QPushButton* clear = iconText(QStringLiteral("Clear log"), kDeleteIcon, bar);
    clear->setObjectName(QStringLiteral("log_clear"));
    flow->addWidget(clear);
    connect(clear, &QPushButton::clicked, this, &LogsView::askClear);
    QPushButton* save = iconText(QStringLiteral("Save copy"), kSaveIcon, bar);
    save->setObjectName(QStringLiteral("log_save"));
    flow->addWidget(save);
    connect(save, &QPushButton::clicked, this, [this] { saveLogCopy(m_state->actionState()); });
    v->addWidget(bar);

    // The order of the two pages matters: the label added first is page 0 and the text is page 1,
    // and the switching below relies on these numbers.
    m_content = new QStackedWidget(this);
    auto* empty = new QLabel(QStringLiteral("No entries"), m_content);
    empty->setObjectName(QStringLiteral("log_empty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setProperty("textRole", colorRoleName(ColorRole::muted));
    m_content->addWidget(empty);
    m_text = new QPlainTextEdit(m_content);
    m_text->setObjectName(QStringLiteral("log_text"));
    m_text->setProperty("variant", QStringLiteral("log"));
    m_text->setReadOnly(true);
    // Leaves selecting by mouse and keyboard, so part of the log can be copied, without any
    // editing.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_content->addWidget(m_text);
    v->addWidget(m_content, 1);

    connect(state, &LogsDialogState::selectionChanged, this, &LogsView::showSelection);
    connect(state, &LogsDialogState::contentChanged, this, &LogsView::showText);
    connect(state, &LogsDialogState::searchChanged, this, &LogsView::showHighlights);
    // Marks cover just the area around the visible lines, so scrolling has to make them again for
    // the new position.
    connect(m_text->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &LogsView::showHighlights);
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, &LogsView::showHighlights);
    // The state began its first read before this view was connected, so whatever it holds by now
    // is drawn here; later changes arrive through the signals.
    showSelection();
    showText();
}

bool LogsView::showsEmpty() const {
    return m_content->currentIndex() == 0;
}

void LogsView::showSelection() {
    // Keeps the combo box from announcing a change that comes from the state. A name missing from
    // the list gives index -1, which leaves the box without a selection.
    const QSignalBlocker block(m_files);
    m_files->setCurrentIndex(m_files->findText(m_state->selectedName()));
}

// Runs for new content and for the pretty setting alike, so the toggle's icon is brought up to
// date here too, even when there is no text.
void LogsView::showText() {
    icons::setIcon(m_pretty, m_state->prettyJson() ? kPrettyOn : kPrettyOff, 20,
                   ColorRole::onSurfaceVariant);
    // Tests the raw content, not the shown text. Selecting or refreshing empties the content
    // first, so the empty page also stands in while a read is under way.
    if (m_state->content().isEmpty()) {
        m_content->setCurrentIndex(0);
        // Drops the old text as well, so a large log does not stay in memory behind the empty
        // page.
        m_text->clear();
        return;
    }
    m_text->setPlainText(m_state->displayText());
    // The page has to be switched before marking, since no marks are made while the empty page is
    // current.
    m_content->setCurrentIndex(1);
    showHighlights();
}

// Builds the complete set of marks anew each time, from the state's matches and the current scroll
// position.
void LogsView::showHighlights() {
    QList<QTextEdit::ExtraSelection> marks;
    const QList<TextRun>& matches = m_state->matches();
    // Without matches, or on the empty page, the list stays empty and the call at the end removes
    // the old marks.
    if (!matches.isEmpty() && !showsEmpty()) {
        // The visible range, a screen's worth more on either side.
        const int first = m_text->cursorForPosition(QPoint(0, 0)).position();
        const int last = m_text
                             ->cursorForPosition(
                                 QPoint(m_text->viewport()->width(), m_text->viewport()->height()))
                             .position();
        // The margin is at least 4096 characters, so short visible texts still get marks some way
        // beyond the edges. With 10000 to 12000 visible, the difference of 2000 becomes 4096 and
        // the range runs from 5904 to 16096. Near the start of the text the lower bound may be
        // negative, which simply excludes nothing.
        const qsizetype span = std::max<qsizetype>(last - first, 4096);
        const qsizetype from = first - span;
        const qsizetype to = last + span;
        // A binary search for the first match that ends at or after the range's start; it needs
        // the matches in text order. With the range from 5904, a match at 5890 of length 10 ends
        // at 5900 and is skipped, while one at 5900 of length 6 ends at 5906 and is kept.
        auto it = std::lower_bound(
            matches.begin(), matches.end(), from,
            [](const TextRun& r, qsizetype pos) { return r.start + r.length < pos; });
        QTextCharFormat format;
        format.setBackground(QColor::fromRgba(FixedColors::logHighlight));
        // As the matches are in order, the first one starting beyond the range ends the loop.
        for (; it != matches.end() && it->start <= to; ++it) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(m_text->document());
            mark.cursor.setPosition(int(it->start));
            // Moving with the anchor kept selects the match from its start to its end.
            mark.cursor.setPosition(int(it->start + it->length), QTextCursor::KeepAnchor);
            mark.format = format;
            marks << mark;
        }
    }
    // Replaces the earlier marks as a whole, so passing an empty list clears them.
    m_text->setExtraSelections(marks);
}

void LogsView::askClear() {
    // The answer may come after the dialog has closed; the guarded pointer is then null and
    // nothing is cleared.
    QPointer<LogsView> self(this);
    confirmClearLog(this, [self](bool yes) {
        if (!self || !yes) return;
        // Taken after the answer, so it describes the file selected at that time.
        LogViewerState s = self->m_state->actionState();
        // The user has already agreed, so the action's own question is answered with yes instead
        // of being asked a second time.
        s.confirmClear = [] { return true; };
        clearLog(s);
    });
}

} // namespace penmark::hub
