/*
 * Shows one book's tags as a row of chips, rebuilt from m_in whenever the inputs change. The panel
 * never edits the tag lists itself: a delete click or an entered name goes out through onRemove or
 * onAdd, and the inline chips change once the owner calls setInputs with new lists. The name
 * prompt and the full list can outlast the panel, so their callbacks hold a QPointer to it and
 * check that before use.
 */
#include "import/tags/BookTagsPanel.h"

#include "import/ImportIcons.h"
#include "ui/widgets/ChipRow.h"
#include "import/common/Presenting.h"
#include "import/tags/TagNamePrompt.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::import {


namespace {

// An action chip as compact as the tag chips beside it.
QPushButton* actionChip(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setProperty("variant", "chip");
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("density", QStringLiteral("compact"));
    b->setProperty("textStyle", QStringLiteral("labelMedium"));
    return b;
}

} // namespace

QWidget* makeTagChip(const QString& tag, const std::function<void()>& onDelete, QWidget* parent) {
    auto* chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("book_tag_chip"));
    chip->setProperty("tag", tag);
    chip->setProperty("surface", QStringLiteral("tagChipOutlined"));
    auto* row = new QHBoxLayout(chip);
    // An empty onDelete means no delete mark: the right margin is then 10 like the left, and 4
    // when the button sits at that edge.
    row->setContentsMargins(10, 3, onDelete ? 4 : 10, 3);
    row->setSpacing(2);
    auto* label = new QLabel(tag, chip);
    label->setProperty("textStyle", QStringLiteral("labelMedium"));
    row->addWidget(label);
    if (onDelete) {
        auto* remove = new QToolButton(chip);
        remove->setObjectName(QStringLiteral("book_tag_delete"));
        ui::icons::setIcon(remove, icons::kClose, 14, ui::ColorRole::onSurfaceVariant);
        remove->setIconSize(QSize(14, 14));
        remove->setToolTip(QStringLiteral("Delete"));
        QObject::connect(remove, &QToolButton::clicked, chip, onDelete);
        row->addWidget(remove);
    }
    return chip;
}

BookTagsPanel::BookTagsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("book_tags_panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_add = actionChip(QStringLiteral("Add Tag"), this);
    m_add->setObjectName(QStringLiteral("book_tags_add"));
    ui::icons::setIcon(m_add, icons::kAdd, 16, ui::ColorRole::primary);
    connect(m_add, &QPushButton::clicked, this, &BookTagsPanel::addTagFlow);
    column->addWidget(m_add, 0, Qt::AlignLeft);
    m_empty = new QLabel(QStringLiteral("No tags yet."), this);
    m_empty->setProperty("textRole", QStringLiteral("secondary"));
    column->addWidget(m_empty);
    m_chips = new ui::ChipRow(this, 6, 6);
    column->addWidget(m_chips);
    askTag = [this](auto answer) { askTagName(this, std::move(answer)); };
    // Runs last because it uses m_add, m_empty and m_chips, created above. m_in still has its
    // defaults here, so the panel starts read-only with the empty label showing.
    rebuild();
}

void BookTagsPanel::setInputs(const BookTagsInputs& inputs) {
    // Equal inputs keep the existing chips, so the owner may pass the same state repeatedly at
    // little cost.
    if (m_built && inputs == m_in) return;
    m_in = inputs;
    rebuild();
}

void BookTagsPanel::rebuild() {
    m_built = true;
    m_chips->clear();
    // Stays null unless more than kInlineTags tags are shown, so callers of moreChip() must expect
    // null.
    m_more = nullptr;
    m_add->setVisible(m_in.editing);
    const QStringList& tags = shownTags();
    m_empty->setVisible(tags.isEmpty());
    for (int i = 0; i < std::min<int>(int(tags.size()), kInlineTags); ++i) {
        const QString tag = tags.at(i);
        std::function<void()> remove;
        if (m_in.editing)
            remove = [this, tag] {
                if (onRemove) onRemove(tag);
            };
        m_chips->addChip(makeTagChip(tag, remove, m_chips));
    }
    // With 11 tags, eight get chips and this one reads "+3"; with exactly eight it is not made.
    if (tags.size() > kInlineTags) {
        m_more = actionChip("+" + QString::number(tags.size() - kInlineTags), m_chips);
        m_more->setObjectName(QStringLiteral("book_tags_more"));
        connect(m_more, &QPushButton::clicked, this, &BookTagsPanel::openAllTags);
        m_chips->addChip(m_more);
    }
    m_chips->setVisible(!tags.isEmpty());
}

QList<QWidget*> BookTagsPanel::tagChips() const {
    QList<QWidget*> out;
    for (QWidget* w : m_chips->chips())
        if (w->objectName() == QLatin1String("book_tag_chip")) out << w;
    return out;
}

void BookTagsPanel::addTagFlow() {
    if (!askTag) return;
    QPointer<BookTagsPanel> self(this);
    askTag([self](const std::optional<QString>& tag) {
        if (!self || !tag) return;
        // Trimmed here too, because askTag can be replaced by a prompt that does not trim.
        const QString name = tag->trimmed();
        if (!name.isEmpty() && self->onAdd) self->onAdd(name);
    });
}

void BookTagsPanel::openAllTags() {
    // Built from the tags of this moment; it does not follow later changes.
    auto* content = new ui::ChipRow(nullptr, 6, 6);
    content->setObjectName(QStringLiteral("all_tags_list"));
    const bool editing = m_in.editing;
    QPointer<BookTagsPanel> self(this);
    for (const QString& tag : shownTags()) {
        std::function<void()> remove;
        if (editing)
            remove = [self, tag, content] {
                if (!self) return;
                if (self->onRemove) self->onRemove(tag);
                // self is tested again because onRemove may destroy the panel. The edited list
                // reflects this deletion only if the handler has already called setInputs; when it
                // is then empty, the dialog closes along with its last tag.
                if (self && self->m_in.edited.isEmpty()) closePresented(content);
            };
        QWidget* chip = makeTagChip(tag, remove, content);
        // Connected after makeTagChip's own handler, so it runs second. Hiding is enough here,
        // while deleting the chip would destroy the button in the middle of its own click signal.
        if (editing) {
            // The chip that was deleted leaves the list.
            QObject::connect(chip->findChild<QToolButton*>(), &QToolButton::clicked, chip, [chip] { chip->hide(); });
        }
        content->addChip(chip);
    }
    auto* close = new ui::TextButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("all_tags_close"));
    connect(close, &QPushButton::clicked, close, [close] { closePresented(close); });
    m_allTags = content;
    // The dialog's result is ignored, since each deletion has already gone out through onRemove.
    present(this, {QStringLiteral("All Tags"), content, {close}, true, false}, [](const std::optional<QVariant>&) {});
}

} // namespace penmark::import
