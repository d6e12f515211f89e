/*
 * Shows a book's group, status, word count, summary and tags, for reading or for editing.
 * setValues stores the values and redraw puts them on the widgets; what the user does leaves
 * m_values alone and goes out through optional callbacks, so the owner has to send new values
 * back. The two text fields work differently: loadTextFields fills them, summaryText and wordsText
 * read them, and redraw leaves their text alone while editing. m_loading is set while code changes
 * a text, so that onTextEdited is not called for it.
 */
#include "editing/bookeditor/BookDetailsPanel.h"

#include "data/hub/HubIds.h"
#include "editing/bookeditor/GroupChip.h"
#include "editing/bookeditor/StatusDropdown.h"
#include "editing/bookeditor/SummaryBrowser.h"
#include "import/tags/BookTagsPanel.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/ChipRow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace penmark::editing {

namespace {

constexpr char32_t kGroupGlyph = 0xE2C7; // folder
constexpr char32_t kWordsGlyph = 0xE262; // text fields
// Counted in QString units (UTF-16), so a character outside the basic plane, such as most emoji,
// takes two.
constexpr int kSummaryLimit = 10000;
// Nine digits reach 999,999,999, which a 32-bit int holds; ten could pass its limit of
// 2,147,483,647.
constexpr int kWordsDigits = 9;
constexpr int kWordsFieldWidth = 70;

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("textStyle", QStringLiteral("titleSmall"));
    label->setProperty("textWeight", QStringLiteral("semibold"));
    return label;
}

} // namespace

// A missing or empty key stands for the default ungrouped id. A key without an entry in
// sectionTitles also gets the ungrouped title, so a raw id is not shown to the writer.
QString groupChipTitle(const std::optional<QString>& key, const TextMap& sectionTitles) {
    const QString k = key && !key->isEmpty() ? *key : kDefaultUngroupedId;
    if (isUngroupedSectionId(k)) return kUngroupedTitle;
    return sectionTitles.value(k, kUngroupedTitle);
}

BookDetailsPanel::BookDetailsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("book_details_panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* chips = new ui::ChipRow(this, 8, 8);
    m_group = new GroupChip(chips);
    m_group->setProperty("variant", QStringLiteral("outlined"));
    m_group->setProperty("density", QStringLiteral("dense"));
    ui::icons::setIcon(m_group, kGroupGlyph, 18, ui::ColorRole::primary);
    connect(m_group, &QPushButton::clicked, this, [this] {
        // The check is needed because redraw leaves this chip enabled outside editing and changes
        // only its arrow, cursor and focus.
        if (m_values.editing && onGroupClicked) onGroupClicked(m_group);
    });
    chips->addChip(m_group);

    m_status = new StatusDropdown(chips);
    connect(m_status, &StatusDropdown::statusChosen, this, [this](ContentStatus s) {
        if (m_values.editing && onStatusChanged) onStatusChanged(s);
    });
    chips->addChip(m_status);

    auto* wordsBox = new QFrame(chips);
    wordsBox->setObjectName(QStringLiteral("words_chip"));
    wordsBox->setProperty("surface", QStringLiteral("fieldBox"));
    wordsBox->setMinimumWidth(120);
    auto* wordsRow = new QHBoxLayout(wordsBox);
    wordsRow->setContentsMargins(10, 4, 10, 4);
    wordsRow->setSpacing(6);
    wordsRow->addWidget(
        new ui::icons::IconLabel(kWordsGlyph, 18, ui::ColorRole::onSurfaceVariant, wordsBox));
    m_words = new QLineEdit(wordsBox);
    m_words->setObjectName(QStringLiteral("words_field"));
    m_words->setPlaceholderText(QStringLiteral("Words"));
    m_words->setProperty("variant", QStringLiteral("bare"));
    m_words->installEventFilter(this);
    fitWordsField();
    // Digits only, and no more than a count can hold: a tenth digit is
    // refused as it is typed instead of clearing the count on save.
    m_words->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(kWordsDigits)), m_words));
    // textEdited comes from the user's typing and not from setText. The summary editor below has
    // only textChanged, which fires for both, and so depends on m_loading.
    connect(m_words, &QLineEdit::textEdited, this, [this] {
        if (!m_loading && onTextEdited) onTextEdited();
    });
    wordsRow->addWidget(m_words);
    chips->addChip(wordsBox);
    column->addWidget(chips);

    column->addWidget(heading(QStringLiteral("Summary"), this));
    m_summary = new QStackedWidget(this);
    auto* viewBox = new QFrame(m_summary);
    viewBox->setProperty("surface", QStringLiteral("outlinedBox"));
    auto* viewColumn = new QVBoxLayout(viewBox);
    viewColumn->setContentsMargins(12, 8, 12, 8);
    m_summaryView = new SummaryBrowser(viewBox);
    connect(m_summaryView, &SummaryBrowser::linkActivated, this, [this](const QUrl& link) {
        // Needs no check of editing: the browser sits on the page that redraw shows outside
        // editing.
        if (onSummaryLink) onSummaryLink(link);
    });
    viewColumn->addWidget(m_summaryView);
    m_noSummary = new QLabel(QStringLiteral("No summary yet. You can add one later."), viewBox);
    m_noSummary->setObjectName(QStringLiteral("no_summary"));
    m_noSummary->setProperty("textRole", QStringLiteral("muted"));
    m_noSummary->setWordWrap(true);
    m_noSummary->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    viewColumn->addWidget(m_noSummary, 1);
    m_summary->addWidget(viewBox);

    auto* editBox = new QWidget(m_summary);
    auto* editColumn = new QVBoxLayout(editBox);
    editColumn->setContentsMargins(0, 0, 0, 0);
    editColumn->setSpacing(4);
    m_summaryEdit = new QPlainTextEdit(editBox);
    m_summaryEdit->setObjectName(QStringLiteral("summary_field"));
    m_summaryEdit->setPlaceholderText(QStringLiteral("Add a summary here..."));
    m_summaryEdit->setProperty("variant", QStringLiteral("outlined"));
    editColumn->addWidget(m_summaryEdit, 1);
    m_counter = new QLabel(editBox);
    m_counter->setObjectName(QStringLiteral("summary_counter"));
    m_counter->setProperty("textRole", QStringLiteral("muted"));
    m_counter->setProperty("textStyle", QStringLiteral("bodySmall"));
    editColumn->addWidget(m_counter, 0, Qt::AlignRight);
    connect(m_summaryEdit, &QPlainTextEdit::textChanged, this, [this] {
        QString text = m_summaryEdit->toPlainText();
        if (text.size() > kSummaryLimit) {
            text.truncate(kSummaryLimit);
            // setPlainText fires textChanged again. That inner run sees a text within the limit,
            // updates the counter and stays silent because m_loading is set; the outer run then
            // reports once. The old value is put back, not false, because this may run inside
            // loadTextFields, which must stay silent to its end.
            const bool was = m_loading;
            m_loading = true;
            m_summaryEdit->setPlainText(text);
            // setPlainText leaves the cursor at the start, so typing would otherwise go on in
            // front of the text.
            m_summaryEdit->moveCursor(QTextCursor::End);
            m_loading = was;
        }
        m_counter->setText(QString::number(text.size()) + '/' + QString::number(kSummaryLimit));
        if (!m_loading && onTextEdited) onTextEdited();
    });
    m_summary->addWidget(editBox);
    column->addWidget(m_summary, 1);

    column->addWidget(heading(QStringLiteral("Tags"), this));
    m_tags = new import::BookTagsPanel(this);
    m_tags->onAdd = [this](const QString& tag) {
        if (m_values.editing && onTagAdded) onTagAdded(tag);
    };
    m_tags->onRemove = [this](const QString& tag) {
        if (m_values.editing && onTagRemoved) onTagRemoved(tag);
    };
    column->addWidget(m_tags);
    // Has to come last, as it uses the child widgets made above. It shows the default values until
    // setValues is called.
    redraw();
}

void BookDetailsPanel::setValues(const BookDetailsValues& values) {
    m_values = values;
    redraw();
}

// 70 wide, or wider when the font in force needs more for nine digits or
// the hint, so neither is ever cut.
void BookDetailsPanel::fitWordsField() {
    const QFontMetrics fm(m_words->font());
    const int text = std::max(fm.horizontalAdvance(QString(kWordsDigits, QChar('8'))),
                              fm.horizontalAdvance(m_words->placeholderText()));
    QStyleOptionFrame option;
    option.initFrom(m_words);
    // A trial width of 1000: what the style takes off it for frame and padding is what has to be
    // added around the text. It is set after initFrom, which fills in the widget's own rectangle.
    option.rect = QRect(0, 0, 1000, m_words->height());
    // initFrom does not fill the frame fields, so the line width is set by hand, as zero for a
    // field without a frame.
    option.lineWidth =
        m_words->hasFrame()
            ? m_words->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_words)
            : 0;
    const QRect inner =
        m_words->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_words);
    const QMargins margins = m_words->textMargins();
    // The line edit keeps two pixels on each side of its text, and one more
    // for the cursor.
    const int chrome = 1000 - inner.width() + margins.left() + margins.right() + 2 * 2 + 1;
    // With an inner width of 980 and no text margins, chrome is 20 + 5 = 25. A text 63 wide then
    // gives 88, while one 40 wide gives 65 and the field stays at 70.
    m_words->setFixedWidth(std::max(kWordsFieldWidth, text + chrome));
}

// The constructor measures early, and a style sheet may change the font or padding once the field
// is polished, so these events measure again. The event is passed on in either case.
bool BookDetailsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_words &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
         event->type() == QEvent::Polish))
        fitWordsField();
    return QWidget::eventFilter(watched, event);
}

// A summary over the limit is cut to 10,000 here too, by the textChanged handler, and the owner is
// not told.
void BookDetailsPanel::loadTextFields(const QString& summary, const QString& words) {
    m_loading = true;
    m_summaryEdit->setPlainText(summary);
    m_words->setText(words);
    m_loading = false;
}

QString BookDetailsPanel::summaryText() const {
    return m_summaryEdit->toPlainText();
}
QString BookDetailsPanel::wordsText() const {
    return m_words->text();
}

void BookDetailsPanel::redraw() {
    const BookDetailsValues& v = m_values;
    const bool editing = v.editing;
    // A groupKey is used in both modes. Without one, the series comes from the edited values while
    // editing and from the item otherwise, the same split the status below follows.
    m_group->setText(groupChipTitle(!v.groupKey.isEmpty() ? std::optional<QString>(v.groupKey)
                                    : editing             ? v.series
                                                          : v.item.series,
                                    v.sectionTitles));
    m_group->setShowsArrow(editing);
    m_group->setCursor(editing ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_group->setFocusPolicy(editing ? Qt::StrongFocus : Qt::NoFocus);
    m_status->setStatus(editing ? v.status : v.item.status);
    m_status->setEnabled(editing);
    m_words->setReadOnly(!editing);
    // While editing, the text is left alone, because each setValues call ends here and would
    // overwrite what is being typed. Outside editing the field goes back to the item's count: zero
    // shows as 0, and no count leaves the hint.
    if (!editing) {
        m_loading = true;
        m_words->setText(v.item.wordCount ? QString::number(*v.item.wordCount) : QString());
        m_loading = false;
    }

    // Trimmed first, so a summary of nothing but spaces shows the "No summary yet" label.
    const QString summary = v.item.summary.value_or(QString()).trimmed();
    m_summaryView->setVisible(!summary.isEmpty());
    m_noSummary->setVisible(summary.isEmpty());
    if (!summary.isEmpty()) m_summaryView->setSummary(summary);
    // The numbers follow the order in which the constructor added the pages: reading first, then
    // editing.
    m_summary->setCurrentIndex(editing ? 1 : 0);

    m_tags->setInputs({editing, v.item.tags.value_or(QStringList()), v.tags});
}

} // namespace penmark::editing
