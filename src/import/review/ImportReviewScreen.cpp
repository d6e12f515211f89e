/*
 * Lets the user go through the files of an import, edit their metadata and start it, with
 * ImportReviewState holding the data and this screen holding only widgets. Edits run from the
 * chips, the list and the details panel into the state, and its signals bring them back through
 * the refresh methods, which redraw from the state alone. Refreshing the body also refreshes the
 * details, and refreshing the bottom bar also refreshes the progress. The import itself, the cover
 * picker and the tag prompt are reached through callbacks that the host can set. Once m_open is
 * false, late answers and further presses do nothing.
 */
#include "import/review/ImportReviewScreen.h"

#include "import/ImportIcons.h"
#include "ui/widgets/ChipRow.h"
#include "import/details/BookDetailsPanel.h"
#include "import/filelist/ImportFileListPanel.h"
#include "import/review/ImportReviewState.h"
#include "import/tags/TagNamePrompt.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/EmptyState.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace penmark::import {


// The state is created in the initializer list because buildTopBar already reads the file types
// from it. Signals are connected after the widgets they refresh exist, and the two refresh calls
// at the end draw the starting state, which no signal has announced to this screen.
ImportReviewScreen::ImportReviewScreen(const QStringList& files, QWidget* parent)
    : QWidget(parent), m_state(new ImportReviewState(files, this)) {
    setObjectName(QStringLiteral("import_review_screen"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("surface", QStringLiteral("screen"));
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());

    // Page 0 holds the list beside the details, page 1 the notice for an empty list. refreshBody
    // and showsEmptyNotice rely on this order of adding.
    m_body = new QStackedWidget(this);
    auto* row = new QWidget(m_body);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    m_list = new ImportFileListPanel(m_state, row);
    m_list->setFixedWidth(kListWidth);
    rowLayout->addWidget(m_list);
    auto* divider = new QFrame(row);
    divider->setObjectName(QStringLiteral("import_review_divider"));
    divider->setFixedWidth(1);
    divider->setProperty("surface", QStringLiteral("divider"));
    rowLayout->addWidget(divider);
    m_details = new BookDetailsPanel(row);
    rowLayout->addWidget(m_details, 1);
    m_body->addWidget(row);

    auto* empty = new ui::EmptyState(icons::kNoMatchingFiles, QStringLiteral("No files match the selected file types"),
                                     QStringLiteral("Enable at least one file type to see files"), m_body);
    empty->setObjectName(QStringLiteral("import_review_empty"));
    m_emptyTitle = empty->heading();
    m_emptyHint = empty->body();
    m_body->addWidget(empty);
    column->addWidget(m_body, 1);
    column->addWidget(buildBottomBar());

    // The current file is looked up at the moment of the edit, not when the panel was filled.
    // Without a current file the text is dropped.
    m_details->onTitleEdited = [this](const QString& text) {
        if (const auto f = m_state->currentFile()) m_state->setTitle(*f, text);
    };
    m_details->onSummaryEdited = [this](const QString& text) {
        if (const auto f = m_state->currentFile()) m_state->setSummary(*f, text);
    };
    // Category, status, tags and cover are passed on without a file, unlike title and summary.
    // Which files they apply to is left to the state.
    m_details->onCategoryChanged = [this](const QString& v) { m_state->changeCategory(v); };
    m_details->onStatusChanged = [this](const QString& v) { m_state->changeStatus(v); };
    // Sets the default prompt. The host may replace it after construction or clear it, which is
    // why onAddTag tests it before the call.
    askTag = [this](TagAnswer answer) { askTagName(this, std::move(answer)); };
    m_details->onAddTag = [this] {
        if (!askTag) return;
        // The prompt answers later, so the answer counts only if the screen still exists, has not
        // been closed and a tag was really given; nullopt adds nothing.
        QPointer<ImportReviewScreen> self(this);
        askTag([self](const std::optional<QString>& tag) {
            if (self && self->m_open && tag) self->m_state->addTag(*tag);
        });
    };
    m_details->onRemoveTag = [this](const QString& tag) { m_state->removeTag(tag); };
    m_details->onSelectCover = [this] {
        if (!pickCover) return;
        QPointer<ImportReviewScreen> self(this);
        // The picker returns its answer directly, but the screen may be destroyed while it is
        // open, so self is tested before m_state is touched. An empty answer must stop here:
        // setCover(std::nullopt) is how onRemoveCover takes a cover away, so passing it on would
        // turn a cancelled pick into a removal.
        const std::optional<QString> path = pickCover();
        if (self && path) m_state->setCover(path);
    };
    m_details->onRemoveCover = [this] { m_state->setCover(std::nullopt); };

    // Each signal redraws only the part it concerns. A progress step, which can come often during
    // an import, touches neither the list nor the details.
    connect(m_state, &ImportReviewState::listChanged, this, &ImportReviewScreen::refreshBody);
    connect(m_state, &ImportReviewState::detailsChanged, this, &ImportReviewScreen::refreshDetails);
    connect(m_state, &ImportReviewState::checksChanged, this, &ImportReviewScreen::refreshBottomBar);
    connect(m_state, &ImportReviewState::importingChanged, this, &ImportReviewScreen::refreshBottomBar);
    connect(m_state, &ImportReviewState::progressChanged, this, &ImportReviewScreen::refreshProgress);
    refreshBody();
    refreshBottomBar();
}

QWidget* ImportReviewScreen::buildTopBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("import_review_top_bar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    row->addWidget(new ui::icons::IconLabel(icons::kReviewTitle, 24, ui::ColorRole::primary, bar), 0, Qt::AlignTop);
    auto* title = new QLabel(QStringLiteral("Review Import"), bar);
    title->setObjectName(QStringLiteral("import_review_title"));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    title->setProperty("textWeight", QStringLiteral("semibold"));
    row->addWidget(title, 0, Qt::AlignTop);
    row->addStretch(1);
    // The chips are made once, from the types known at construction. Without types the row is left
    // out entirely.
    if (!m_state->fileTypes().isEmpty()) {
        auto* chips = new ui::ChipRow(bar, 8, 6);
        chips->setObjectName(QStringLiteral("import_type_chips"));
        for (const QString& type : m_state->fileTypes()) {
            auto* chip = new QPushButton(fileTypeChipLabel(type), chips);
            chip->setProperty("variant", "chip");
            chip->setCheckable(true);
            // Set before toggled is connected, so that showing the starting value does not write
            // it back to the state.
            chip->setChecked(m_state->isTypeEnabled(type));
            chip->setCursor(Qt::PointingHandCursor);
            connect(chip, &QPushButton::toggled, this, [this, type](bool on) { m_state->setTypeEnabled(type, on); });
            chips->addChip(chip);
            m_chips.insert(type, chip);
        }
        chips->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        row->addWidget(chips, 0, Qt::AlignVCenter);
    }
    return bar;
}

QWidget* ImportReviewScreen::buildBottomBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("import_review_bottom_bar"));
    bar->setProperty("surface", QStringLiteral("bottomBar"));
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(20, 12, 20, 12);
    // Page 0 is the idle face with the buttons and page 1 the busy face with the progress.
    // refreshBottomBar and showsProgress go by these numbers.
    m_bottom = new QStackedWidget(bar);
    layout->addWidget(m_bottom);

    auto* idle = new QWidget(m_bottom);
    auto* idleRow = new QHBoxLayout(idle);
    idleRow->setContentsMargins(0, 0, 0, 0);
    m_cancel = new ui::TextButton(QStringLiteral("Cancel"), idle);
    m_cancel->setObjectName(QStringLiteral("import_review_cancel"));
    ui::icons::setIcon(m_cancel, icons::kCancel, 18, ui::ColorRole::primary);
    connect(m_cancel, &QPushButton::clicked, this, &ImportReviewScreen::closeScreen);
    idleRow->addWidget(m_cancel);
    idleRow->addStretch(1);
    // Created without a label, because the text depends on the number of checked files and is set
    // by refreshBottomBar.
    m_import = new ui::FilledButton(QString(), idle);
    m_import->setObjectName(QStringLiteral("import_review_import"));
    ui::icons::setIcon(m_import, icons::kImportButton, 18, ui::ColorRole::onPrimary);
    connect(m_import, &QPushButton::clicked, this, &ImportReviewScreen::startImport);
    idleRow->addWidget(m_import);
    m_bottom->addWidget(idle);

    auto* busy = new QWidget(m_bottom);
    auto* busyColumn = new QVBoxLayout(busy);
    busyColumn->setContentsMargins(0, 4, 0, 4);
    busyColumn->setSpacing(8);
    m_progress = new QProgressBar(busy);
    m_progress->setObjectName(QStringLiteral("import_review_progress"));
    // The bar's own text is off because the figure has its own label beneath the bar.
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_progress->setProperty("variant", QStringLiteral("linear"));
    busyColumn->addWidget(m_progress);
    auto* texts = new QHBoxLayout();
    m_progressMessage = new QLabel(busy);
    m_progressMessage->setObjectName(QStringLiteral("import_review_progress_message"));
    m_progressMessage->setProperty("textStyle", QStringLiteral("bodyMedium"));
    texts->addWidget(m_progressMessage, 1);
    m_progressPercent = new QLabel(busy);
    m_progressPercent->setObjectName(QStringLiteral("import_review_progress_percent"));
    m_progressPercent->setProperty("textStyle", QStringLiteral("bodyMedium"));
    m_progressPercent->setProperty("textWeight", QStringLiteral("semibold"));
    m_progressPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    texts->addWidget(m_progressPercent);
    busyColumn->addLayout(texts);
    m_bottom->addWidget(busy);
    // Both faces are as tall, so the body does not move when one replaces
    // the other.
    m_bottom->setFixedHeight(std::max(idle->sizeHint().height(), busy->sizeHint().height()));
    return bar;
}

// Walks the state's list of types because m_chips is a QHash, whose order is not defined; the
// chips come out in the order in which they were added to the bar.
QList<QPushButton*> ImportReviewScreen::typeChips() const {
    QList<QPushButton*> out;
    for (const QString& type : m_state->fileTypes()) out << m_chips.value(type);
    return out;
}

bool ImportReviewScreen::showsEmptyNotice() const { return m_body->currentIndex() == 1; }
bool ImportReviewScreen::showsProgress() const { return m_bottom->currentIndex() == 1; }

void ImportReviewScreen::refreshBody() {
    ++m_bodyBuilds;
    // Goes by the visible files, so switching off the last type that still has files brings up the
    // notice although the import itself still has files.
    const bool empty = m_state->visibleFiles().isEmpty();
    m_body->setCurrentIndex(empty ? 1 : 0);
    // A shorter list leaves the index past its end: the last file becomes
    // the current one after this frame.
    if (!empty && m_state->currentIndex() >= m_state->visibleFiles().size()) {
        QPointer<ImportReviewScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            // The screen may have been closed between the request and the next turn of the event
            // loop, so both conditions are tested when the timer fires.
            if (self && self->m_open) self->m_state->settleCurrentIndex();
        });
    }
    refreshDetails();
}

// Builds the inputs anew each time instead of changing single fields, so nothing of the previous
// file stays behind. Without a current file the per-file fields keep their defaults, while the
// bulk flag, the selected count and the category choices are still filled in.
void ImportReviewScreen::refreshDetails() {
    const auto current = m_state->currentFile();
    BookDetailsInputs in;
    if (current) {
        in.fileKey = *current;
        in.title = m_state->title(*current);
        in.summary = m_state->summary(*current);
        in.category = m_state->category(*current);
        in.status = m_state->status(*current);
        in.tags = m_state->tags(*current);
        in.coverPath = m_state->cover(*current);
    }
    in.bulk = m_state->isBulk();
    in.selectedCount = int(m_state->bulkSelection().size());
    in.categories = m_state->categoryChoices();
    m_details->setInputs(in);
}

void ImportReviewScreen::refreshBottomBar() {
    ++m_bottomBuilds;
    // The label and the enabled state come from the same count, so they cannot disagree. At zero
    // the button is disabled, and startImport tests the same condition itself because it can be
    // called without the button.
    const int n = m_state->checkedCount();
    m_import->setText(importButtonLabel(n));
    m_import->setEnabled(n > 0);
    m_bottom->setCurrentIndex(m_state->isImporting() ? 1 : 0);
    // Keeps the progress face in step when the page changes, so the busy face does not come up
    // with figures from earlier.
    refreshProgress();
}

void ImportReviewScreen::refreshProgress() {
    ++m_bottomBuilds;
    const int total = m_state->progressTotal();
    if (total < 1) {
        // A range of 0 to 0 makes QProgressBar show its busy indicator, used while the total is
        // not known. The percentage is hidden for the same totals.
        m_progress->setRange(0, 0);
    } else {
        m_progress->setRange(0, total);
        // QProgressBar ignores a value outside its range and would keep the old one. Clamping
        // makes 12 of 10 show as a full bar.
        m_progress->setValue(std::clamp(m_state->progressDone(), 0, total));
    }
    m_progressMessage->setText(m_state->progressMessage());
    m_progressPercent->setVisible(total > 0);
    m_progressPercent->setText(QString::number(m_state->progressDone()) + '%');
    // Room for the widest figure from the start: an import busy on the main
    // thread repaints the label before the layout has widened it for "15%".
    m_progressPercent->ensurePolished();
    const int room = m_progressPercent->fontMetrics().horizontalAdvance(QStringLiteral("100%")) +
                     m_progressPercent->contentsMargins().left() + m_progressPercent->contentsMargins().right();
    // Runs with every progress step, but the width is set again only when the font or the margins
    // have changed it.
    if (m_progressPercent->minimumWidth() != room) m_progressPercent->setMinimumWidth(room);
}

// Hands over a plan built from the state as it is at this moment. The bar does not switch to the
// busy face here; that happens when the state reports importingChanged. Without onStart the press
// has no effect.
void ImportReviewScreen::startImport() {
    if (!m_open || m_state->isImporting() || m_state->checkedCount() == 0) return;
    if (onStart) onStart(m_state->buildSummary());
}

void ImportReviewScreen::closeScreen() {
    if (!m_open) return;
    // Cleared before the signal goes out, so a slot that calls closeScreen again returns at once
    // and closed() is not sent twice. The widget is neither hidden nor deleted here; that is left
    // to whoever receives the signal.
    m_open = false;
    emit closed();
}

} // namespace penmark::import
