/*
 * Builds a scrolling form for a document's metadata and keeps it in step with the values handed to
 * setInputs. Data flows in through setInputs, which stores it in m_in before refreshing the
 * widgets; edits flow out through the std::function callbacks, which may be left unset. Title and
 * summary edits are also written to m_in at once, while category, status, tags and cover change
 * there when the owner calls setInputs again. Covers take a longer way: CoverThumbnails decodes on
 * a pool thread, and its ready signal leads back to refreshCover for the result.
 */
#include "import/details/BookDetailsPanel.h"

#include "data/records/WritingStatus.h"
#include "import/ImportIcons.h"
#include "ui/widgets/ChipRow.h"
#include "ui/widgets/Spinner.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/ListEntry.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBlock>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::import {


QColor statusDotColor(const QString& status) {
    return writingStatusDetailsColor(writingStatusFromKey(status));
}

// The picture is scaled until it covers the target, then the overhang is cut evenly from both
// sides. For a 240x160 target, a 4000x3000 file becomes 240x180 and the crop starts at y = 10,
// keeping the middle 160 rows.
QImage decodeCoverThumbnail(const QString& path, const QSize& size) {
    QImageReader reader(path);
    // Applies the orientation stored in the file, which the reader ignores by default.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // A picture of unknown size, or one no larger than the target in either direction, is decoded
    // whole and left to the scaling below.
    if (full.isValid() && full.width() > size.width() && full.height() > size.height()) {
        // Decode only as many pixels as the thumbnail needs.
        reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatioByExpanding));
    }
    QImage image = reader.read();
    // The null image is how CoverThumbnails learns that the path is broken.
    if (image.isNull()) return {};
    image = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect crop((image.width() - size.width()) / 2, (image.height() - size.height()) / 2,
                     size.width(), size.height());
    return image.copy(crop);
}

// The two hashes have no lock. The worker does not touch them: its result is stored by an event on
// the application object's thread, so this must be called on that thread too.
CoverThumbnails::State CoverThumbnails::state(const QString& path) {
    const auto it = m_states.constFind(path);
    if (it != m_states.cend()) return *it;
    // Recorded before the job starts, so that asking again while it runs finds an entry and queues
    // no second decode. A settled entry stays, so a broken path is not tried again.
    m_states.insert(path, State::loading);
    // This object may be destroyed while the worker decodes. The guarded pointer then reads null
    // in the queued call, and the result is dropped.
    QPointer<CoverThumbnails> self(this);
    QThreadPool::globalInstance()->start([self, path] {
        // Twice the drawn size, for high-density screens.
        const QImage image = decodeCoverThumbnail(path, kSize * 2);
        QMetaObject::invokeMethod(
            qApp,
            [self, path, image] {
                if (!self) return;
                // State and image are both stored before the signal goes out, because the panel's
                // slot asks for them straight away. The signal is sent for a broken image as well,
                // or the panel would stay on its loading page.
                self->m_states.insert(path, image.isNull() ? State::broken : State::ready);
                if (!image.isNull()) self->m_images.insert(path, image);
                emit self->ready(path);
            },
            Qt::QueuedConnection);
    });
    return State::loading;
}

namespace {

QFrame* borderedBox(QWidget* parent, const QString& name) {
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setProperty("surface", QStringLiteral("fieldBox"));
    return box;
}

QLabel* sectionLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setProperty("textStyle", QStringLiteral("labelLarge"));
    l->setProperty("textWeight", QStringLiteral("semibold"));
    return l;
}

QPushButton* smallButton(const QString& text, char32_t icon, QWidget* parent) {
    auto* b = new ui::TextButton(text, parent);
    ui::icons::setIcon(b, icon, 18, ui::ColorRole::primary);
    b->setIconSize(QSize(18, 18));
    return b;
}

QLabel* italic(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setProperty("textStyle", QStringLiteral("bodyMedium"));
    l->setProperty("textSlant", QStringLiteral("italic"));
    l->setProperty("textRole", ui::colorRoleName(ui::ColorRole::onSurfaceVariant));
    return l;
}

// A flat drop-down inside a bordered row: no frame of its own.
QComboBox* flatCombo(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setFrame(false);
    c->setProperty("variant", QStringLiteral("bare"));
    c->setProperty("density", QStringLiteral("dense"));
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return c;
}

} // namespace

// The build steps must all run before fitSummaryHeight and setInputs, which use the widgets
// without null checks.
BookDetailsPanel::BookDetailsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("book_details_panel"));
    m_thumbs = new CoverThumbnails(this);
    connect(m_thumbs, &CoverThumbnails::ready, this, [this](const QString& path) {
        // A decode may end after another cover was chosen or the cover was removed. The late
        // result stays in the cache and leaves the view alone; an unset coverPath equals no path,
        // so it fails this test too.
        if (m_in.coverPath == path) refreshCover();
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("book_details_content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(8);
    scroll->setWidget(content);
    // QScrollArea::setWidget turns on the background fill of the widget it is given, so switching
    // it off has to come after that call.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    buildHeading(content, column);
    buildTitle(content, column);
    buildCategory(content, column);
    buildStatus(content, column);
    buildSummary(content, column);
    buildTags(content, column);
    buildCover(content, column);

    // Takes up the spare height, so that short content stays at the top instead of spreading out.
    column->addStretch(1);
    // Empty inputs match the empty summary field, so the setInputs call below would not size it.
    fitSummaryHeight();
    setInputs({});
}

// Widgets created with content as their parent move under the section's own widget once its layout
// takes them, so hiding that one widget hides label and field together. setInputs looks up
// "title", "summary" and "cover" without a null check, so those names must stay the same in both
// places.
QVBoxLayout* BookDetailsPanel::addSection(const QString& name, QWidget* content,
                                          QVBoxLayout* column) {
    auto* w = new QWidget(content);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 8);
    l->setSpacing(8);
    m_sections.insert(name, w);
    column->addWidget(w);
    return l;
}

// Heading and divider belong to no section and therefore stay visible in a bulk edit.
void BookDetailsPanel::buildHeading(QWidget* content, QVBoxLayout* column) {
    m_heading = new QLabel(content);
    m_heading->setObjectName(QStringLiteral("book_details_heading"));
    m_heading->setProperty("textStyle", QStringLiteral("titleLarge"));
    m_heading->setProperty("textWeight", QStringLiteral("semibold"));
    column->addWidget(m_heading);
    auto* divider = new QFrame(content);
    divider->setFixedHeight(1);
    divider->setProperty("surface", QStringLiteral("divider"));
    column->addWidget(divider);
    column->addSpacing(8);
}

void BookDetailsPanel::buildTitle(QWidget* content, QVBoxLayout* column) {
    QVBoxLayout* title = addSection(QStringLiteral("title"), content, column);
    title->addWidget(sectionLabel(QStringLiteral("Title"), content));
    m_title = new QLineEdit(content);
    m_title->setObjectName(QStringLiteral("book_details_title"));
    m_title->setPlaceholderText(QStringLiteral("Enter book title..."));
    m_title->setProperty("variant", QStringLiteral("outlined"));
    m_title->setProperty("density", QStringLiteral("dense"));
    // textEdited reports the user's typing but not setText, so values from setInputs do not come
    // back as edits. m_in takes the text first, so a callback that reads inputs() sees the new
    // title.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_in.title = text;
        if (onTitleEdited) onTitleEdited(text);
    });
    title->addWidget(m_title);
}

void BookDetailsPanel::buildCategory(QWidget* content, QVBoxLayout* column) {
    QVBoxLayout* category = addSection(QStringLiteral("category"), content, column);
    category->addWidget(sectionLabel(QStringLiteral("Category"), content));
    QFrame* categoryRow = borderedBox(content, QStringLiteral("book_details_category_row"));
    auto* categoryLayout = new QHBoxLayout(categoryRow);
    categoryLayout->setContentsMargins(12, 2, 6, 2);
    categoryLayout->addWidget(
        new ui::icons::IconLabel(icons::kCategory, 20, ui::ColorRole::onSurfaceVariant, categoryRow));
    m_categoryBox = flatCombo(categoryRow);
    m_categoryBox->setObjectName(QStringLiteral("book_details_category"));
    // activated follows a choice by the user, even of the entry already shown, and not
    // setCurrentIndex or a refill. m_in.category keeps its old value until the owner passes new
    // inputs.
    connect(m_categoryBox, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && onCategoryChanged) onCategoryChanged(m_categoryBox->itemText(i));
    });
    categoryLayout->addWidget(m_categoryBox, 1);
    category->addWidget(categoryRow);
}

void BookDetailsPanel::buildStatus(QWidget* content, QVBoxLayout* column) {
    QVBoxLayout* status = addSection(QStringLiteral("status"), content, column);
    status->addWidget(sectionLabel(QStringLiteral("Status"), content));
    QFrame* statusRow = borderedBox(content, QStringLiteral("book_details_status_row"));
    auto* statusLayout = new QHBoxLayout(statusRow);
    statusLayout->setContentsMargins(16, 2, 6, 2);
    statusLayout->setSpacing(10);
    // Created without a colour; setInputs at the end of the constructor gives it one.
    m_dot = new ui::ColourDot(QColor(), 12, statusRow);
    statusLayout->addWidget(m_dot);
    m_statusBox = flatCombo(statusRow);
    m_statusBox->setObjectName(QStringLiteral("book_details_status"));
    // The label is what the user reads, and the key travels with it as item data. setInputs finds
    // the entry by that key, and onStatusChanged reports it.
    for (WritingStatus s : kAllWritingStatuses)
        m_statusBox->addItem(writingStatusLabel(s), writingStatusKey(s));
    // The drop-down shows the choice at once, but the dot keeps its colour until setInputs brings
    // the new status.
    connect(m_statusBox, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && onStatusChanged) onStatusChanged(m_statusBox->itemData(i).toString());
    });
    statusLayout->addWidget(m_statusBox, 1);
    status->addWidget(statusRow);
}

void BookDetailsPanel::buildSummary(QWidget* content, QVBoxLayout* column) {
    QVBoxLayout* summary = addSection(QStringLiteral("summary"), content, column);
    summary->addWidget(sectionLabel(QStringLiteral("Summary (Optional)"), content));
    m_summary = new QPlainTextEdit(content);
    m_summary->setObjectName(QStringLiteral("book_details_summary"));
    m_summary->setPlaceholderText(QStringLiteral("Brief description of the book..."));
    m_summary->setProperty("variant", QStringLiteral("outlined"));
    m_summary->setProperty("density", QStringLiteral("dense"));
    // textChanged also follows changes made by the program or to the formatting alone. The
    // comparison with m_in.summary keeps a signal that brings no new text from being reported as
    // an edit; the height is fitted before that test, so it happens either way.
    connect(m_summary, &QPlainTextEdit::textChanged, this, [this] {
        fitSummaryHeight();
        const QString text = m_summary->toPlainText();
        if (text == m_in.summary) return;
        m_in.summary = text;
        if (onSummaryEdited) onSummaryEdited(text);
    });
    summary->addWidget(m_summary);
}

void BookDetailsPanel::buildTags(QWidget* content, QVBoxLayout* column) {
    QVBoxLayout* tags = addSection(QStringLiteral("tags"), content, column);
    auto* tagsHeader = new QHBoxLayout();
    tagsHeader->addWidget(sectionLabel(QStringLiteral("Tags"), content));
    tagsHeader->addStretch(1);
    m_addTag = smallButton(QStringLiteral("Add Tag"), icons::kAdd, content);
    m_addTag->setObjectName(QStringLiteral("book_details_add_tag"));
    connect(m_addTag, &QPushButton::clicked, this, [this] {
        if (onAddTag) onAddTag();
    });
    tagsHeader->addWidget(m_addTag);
    tags->addLayout(tagsHeader);
    m_tagBox = borderedBox(content, QStringLiteral("book_details_tags"));
    auto* tagBoxLayout = new QVBoxLayout(m_tagBox);
    tagBoxLayout->setContentsMargins(12, 12, 12, 12);
    // This label and the chip row below take turns: rebuildTags shows one and hides the other.
    m_noTags = italic(QStringLiteral("No tags added"), m_tagBox);
    m_noTags->setObjectName(QStringLiteral("book_details_no_tags"));
    tagBoxLayout->addWidget(m_noTags);
    m_tagRow = new ui::ChipRow(m_tagBox, 8, 8);
    m_tagRow->setObjectName(QStringLiteral("book_details_tag_row"));
    tagBoxLayout->addWidget(m_tagRow);
    tags->addWidget(m_tagBox);
}

// refreshCover and coverView use the pages of both stacks by bare number, in the order they are
// added here: outer 0 is no cover and 1 a chosen one; inner 0 is the spinner, 1 the picture and 2
// the broken icon. Adding or moving a page means changing all three methods.
void BookDetailsPanel::buildCover(QWidget* content, QVBoxLayout* column) {
    QVBoxLayout* cover = addSection(QStringLiteral("cover"), content, column);
    auto* coverHeader = new QHBoxLayout();
    coverHeader->addWidget(sectionLabel(QStringLiteral("Cover Image"), content));
    coverHeader->addStretch(1);
    m_coverButton = smallButton(QStringLiteral("Select Cover"), icons::kImage, content);
    m_coverButton->setObjectName(QStringLiteral("book_details_cover_button"));
    connect(m_coverButton, &QPushButton::clicked, this, [this] {
        if (onSelectCover) onSelectCover();
    });
    coverHeader->addWidget(m_coverButton);
    cover->addLayout(coverHeader);
    QFrame* coverBox = borderedBox(content, QStringLiteral("book_details_cover"));
    auto* coverBoxLayout = new QVBoxLayout(coverBox);
    coverBoxLayout->setContentsMargins(12, 12, 12, 12);
    m_coverStack = new QStackedWidget(coverBox);
    coverBoxLayout->addWidget(m_coverStack);

    auto* none = new QWidget(m_coverStack);
    auto* noneLayout = new QVBoxLayout(none);
    noneLayout->setContentsMargins(0, 8, 0, 8);
    noneLayout->setSpacing(8);
    auto* noneIcon = new ui::icons::IconLabel(icons::kImage, 48, ui::ColorRole::onSurfaceVariant, none);
    noneIcon->setGlyph(icons::kImage, 48, ui::ColorRole::onSurfaceVariant, 0.6);
    noneLayout->addWidget(noneIcon, 0, Qt::AlignHCenter);
    noneLayout->addWidget(italic(QStringLiteral("No cover image selected"), none), 0,
                          Qt::AlignHCenter);
    m_coverStack->addWidget(none);

    auto* chosen = new QWidget(m_coverStack);
    auto* chosenLayout = new QHBoxLayout(chosen);
    chosenLayout->setContentsMargins(0, 0, 0, 0);
    chosenLayout->setSpacing(12);
    m_thumbStack = new QStackedWidget(chosen);
    // A fixed size keeps the name and button beside it from shifting when the spinner gives way to
    // the picture.
    m_thumbStack->setFixedSize(CoverThumbnails::kSize);
    auto* spinnerHolder = new QWidget(m_thumbStack);
    auto* spinnerLayout = new QVBoxLayout(spinnerHolder);
    spinnerLayout->addWidget(new ui::Spinner(24, spinnerHolder), 0, Qt::AlignCenter);
    m_thumbStack->addWidget(spinnerHolder);
    m_thumb = new QLabel(m_thumbStack);
    m_thumb->setObjectName(QStringLiteral("book_details_thumbnail"));
    m_thumbStack->addWidget(m_thumb);
    auto* broken = new QWidget(m_thumbStack);
    auto* brokenLayout = new QVBoxLayout(broken);
    brokenLayout->addWidget(
        new ui::icons::IconLabel(icons::kBrokenImage, 40, ui::ColorRole::neutral, broken), 0,
        Qt::AlignCenter);
    m_thumbStack->addWidget(broken);
    chosenLayout->addWidget(m_thumbStack, 0, Qt::AlignTop);
    auto* nameColumn = new QVBoxLayout();
    nameColumn->setSpacing(8);
    m_coverName = new QLabel(chosen);
    m_coverName->setObjectName(QStringLiteral("book_details_cover_name"));
    m_coverName->setWordWrap(true);
    m_coverName->setProperty("textStyle", QStringLiteral("bodyMedium"));
    nameColumn->addWidget(m_coverName);
    m_removeCover = new QPushButton(QStringLiteral("Remove"), chosen);
    m_removeCover->setObjectName(QStringLiteral("book_details_remove_cover"));
    m_removeCover->setProperty("variant", "outlined");
    m_removeCover->setProperty("tone", QStringLiteral("error"));
    ui::icons::setIcon(m_removeCover, icons::kDelete, 18, ui::ColorRole::error);
    m_removeCover->setCursor(Qt::PointingHandCursor);
    connect(m_removeCover, &QPushButton::clicked, this, [this] {
        if (onRemoveCover) onRemoveCover();
    });
    nameColumn->addWidget(m_removeCover, 0, Qt::AlignLeft);
    nameColumn->addStretch(1);
    chosenLayout->addLayout(nameColumn, 1);
    m_coverStack->addWidget(chosen);
    cover->addWidget(coverBox);
}

// Fits the field to its text between three and five lines; longer text scrolls inside it. With a
// line spacing of 18 and a document margin of 4, one line gives 3 * 18 + 8 + 16 = 78, and nine
// lines give 5 * 18 + 8 + 16 = 114.
void BookDetailsPanel::fitSummaryHeight() {
    const QFontMetrics fm(m_summary->font());
    int lines = 0;
    // A block is a paragraph, and its layout counts the lines it wraps to. One that is not laid
    // out yet may report zero and is counted as one line.
    for (QTextBlock b = m_summary->document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    lines = std::clamp(lines, 3, 5);
    const int h = lines * fm.lineSpacing() + 2 * int(m_summary->document()->documentMargin()) + 16;
    // An unchanged height is skipped, which spares a relayout on most keystrokes.
    if (m_summary->height() != h) m_summary->setFixedHeight(h);
}

void BookDetailsPanel::setInputs(const BookDetailsInputs& in) {
    // These comparisons need the previous inputs, so they come before m_in is overwritten. The
    // first call counts as a change in all three, because m_in starts out equal to empty inputs
    // and the tag and cover views would otherwise never get their empty state.
    const bool tagsChanged = m_first || in.tags != m_in.tags;
    const bool coverChanged = m_first || in.coverPath != m_in.coverPath;
    const bool categoriesChanged = m_first || in.categories != m_in.categories;
    m_first = false;
    // rebuildTags and refreshCover read m_in rather than the argument, so it must hold the new
    // values before they run.
    m_in = in;

    m_heading->setText(in.bulk ? "Bulk Edit (" + QString::number(in.selectedCount) + " selected)"
                               : QStringLiteral("Book Details"));
    // Title, summary and cover belong to a single document; category, status and tags stay for a
    // bulk edit.
    for (const QString& single :
         {QStringLiteral("title"), QStringLiteral("summary"), QStringLiteral("cover")})
        m_sections.value(single)->setVisible(!in.bulk);

    // setText moves the cursor to the end, so equal text is left alone. Otherwise an owner that
    // answers each keystroke with setInputs would pull the cursor away from someone typing in the
    // middle of the title.
    if (m_title->text() != in.title) {
        const QSignalBlocker block(m_title);
        m_title->setText(in.title);
    }
    if (m_summary->toPlainText() != in.summary) {
        const QSignalBlocker block(m_summary);
        m_summary->setPlainText(in.summary);
        // The blocked signal would have fitted the height, so it is done here directly.
        fitSummaryHeight();
    }

    if (categoriesChanged) {
        const QSignalBlocker block(m_categoryBox);
        m_categoryBox->clear();
        m_categoryBox->addItems(in.categories);
    }
    {
        const QSignalBlocker block(m_categoryBox);
        // Set on every call, since a refill above loses the selection. A category that is not in
        // the list gives -1, which is raised to 0, so the first entry is shown.
        m_categoryBox->setCurrentIndex(std::max(0, int(in.categories.indexOf(in.category))));
    }

    // A status that is no key is shown, and offered, as "empty".
    const WritingStatus status = writingStatusFromKey(in.status);
    {
        const QSignalBlocker block(m_statusBox);
        m_statusBox->setCurrentIndex(m_statusBox->findData(writingStatusKey(status)));
    }
    m_dot->setColour(statusDotColor(in.status));

    // A call that changes neither leaves the existing chips and thumbnail in place.
    if (tagsChanged) rebuildTags();
    if (coverChanged) refreshCover();
}

QColor BookDetailsPanel::statusDot() const {
    return m_dot->colour();
}

// isHidden reads the section's own flag, whereas isVisible would also be false while the panel
// itself is not on screen. An unknown name finds a null widget and gives false.
bool BookDetailsPanel::sectionShown(const QString& name) const {
    const QWidget* w = m_sections.value(name);
    return w && !w->isHidden();
}

QList<QWidget*> BookDetailsPanel::tagChips() const {
    QList<QWidget*> out;
    return m_tagRow->chips();
}

// Drops the old chips and builds one per tag in list order, with no attempt to reuse those whose
// tag stayed.
void BookDetailsPanel::rebuildTags() {
    m_tagRow->clear();
    m_noTags->setVisible(m_in.tags.isEmpty());
    for (const QString& tag : m_in.tags) {
        auto* chip = new QFrame(m_tagRow);
        chip->setObjectName(QStringLiteral("tag_chip"));
        chip->setProperty("tag", tag);
        chip->setProperty("surface", QStringLiteral("tagChip"));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(12, 4, 4, 4);
        row->setSpacing(4);
        auto* label = new QLabel(tag, chip);
        label->setProperty("textRole", ui::colorRoleName(ui::ColorRole::onSecondaryContainer));
        row->addWidget(label);
        auto* remove = new QToolButton(chip);
        remove->setObjectName(QStringLiteral("tag_chip_remove"));
        ui::icons::setIcon(remove, icons::kClose, 14, ui::ColorRole::error);
        remove->setIconSize(QSize(14, 14));
        remove->setToolTip(QStringLiteral("Remove"));
        remove->setCursor(Qt::PointingHandCursor);
        // The tag is captured by value because the handler outlives the loop. A click just reports
        // it; the chip goes when the owner passes inputs without that tag.
        connect(remove, &QToolButton::clicked, this, [this, tag] {
            if (onRemoveTag) onRemoveTag(tag);
        });
        row->addWidget(remove);
        m_tagRow->addChip(chip);
    }
    m_tagRow->setVisible(!m_in.tags.isEmpty());
}

// Runs when the cover path changes and again when its decode ends, so it works out the whole view
// from m_in and the thumbnail cache each time.
void BookDetailsPanel::refreshCover() {
    m_coverButton->setText(m_in.coverPath ? QStringLiteral("Change Cover")
                                          : QStringLiteral("Select Cover"));
    if (!m_in.coverPath) {
        m_coverStack->setCurrentIndex(0);
        return;
    }
    m_coverStack->setCurrentIndex(1);
    const QString path = *m_in.coverPath;
    const QString name = QFileInfo(path).fileName();
    const QFontMetrics fm(m_coverName->font());
    // Two lines at most, the rest cut.
    const int width = std::max(120, m_coverName->width());
    QString shown = name;
    // With a label 200 wide, a name 450 wide is over the 400 of two lines and is cut to 400 less
    // two average characters; that slack allows for an uneven break between the lines. The tooltip
    // keeps the full name.
    if (fm.horizontalAdvance(name) > 2 * width)
        shown = fm.elidedText(name, Qt::ElideRight, 2 * width - fm.averageCharWidth() * 2);
    m_coverName->setText(shown);
    m_coverName->setToolTip(name);
    // The first ask for a path starts its decode and answers loading; the ready signal later leads
    // back here for the outcome.
    switch (m_thumbs->state(path)) {
    case CoverThumbnails::State::loading:
        m_thumbStack->setCurrentIndex(0);
        break;
    case CoverThumbnails::State::ready: {
        QPixmap pm = QPixmap::fromImage(m_thumbs->image(path));
        // The thumbnail is decoded at twice the drawn size, so 240 / 120 gives a ratio of 2 and
        // the label draws it 120x80 rather than cutting off a picture too large for it.
        pm.setDevicePixelRatio(qreal(pm.width()) / CoverThumbnails::kSize.width());
        m_thumb->setPixmap(pm);
    }
        m_thumbStack->setCurrentIndex(1);
        break;
    case CoverThumbnails::State::broken:
        m_thumbStack->setCurrentIndex(2);
        break;
    }
}

// The outer stack is asked first, because the inner one keeps its last page after the cover is
// removed.
QString BookDetailsPanel::coverView() const {
    if (m_coverStack->currentIndex() == 0) return QStringLiteral("none");
    switch (m_thumbStack->currentIndex()) {
    case 0:
        return QStringLiteral("loading");
    case 1:
        return QStringLiteral("ready");
    default:
        return QStringLiteral("broken");
    }
}

} // namespace penmark::import
