/*
 * Shows a section's title and lets it be renamed in place. One flag, m_editing, decides which
 * widgets are visible, and each change of state ends in refresh(), which sets them all from it.
 * Saving judges the typed text with titleEditOutcome, closes the field, and only then warns of a
 * duplicate or calls the rename callback. The editor does not take over the new title itself: the
 * label keeps the old one until setTitle is called.
 */
#include "hub/SectionTitleEditor.h"

#include "app/notices/Notices.h"
#include "data/library/LibraryUtils.h"
#include "hub/SectionCell.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/ElidedLabel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace penmark::hub {

using namespace ui;

namespace {
constexpr char32_t kEditIcon = 0xF6FB;
constexpr char32_t kSaveIcon = 0xE159;
constexpr char32_t kCancelIcon = 0xE16A;
} // namespace

TitleEdit titleEditOutcome(const QString& sectionId, const QString& typed, const QString& currentTitle,
                           const TextMap& sectionTitles) {
    // Blanks at the ends are dropped before any comparison, so " Novels " typed over "Novels"
    // counts as unchanged.
    const QString title = typed.trimmed();
    // This test minds letter case while the duplicate test below does not. Changing "drafts" to
    // "Drafts" therefore is a rename, and the section's own id is skipped below so that it does
    // not clash with itself.
    if (title.isEmpty() || title == currentTitle) return {TitleEdit::Kind::unchanged, currentTitle};
    for (auto it = sectionTitles.cbegin(); it != sectionTitles.cend(); ++it)
        if (it.key() != sectionId && it.value().toLower() == title.toLower())
            return {TitleEdit::Kind::duplicate, currentTitle};
    return {TitleEdit::Kind::rename, title};
}

SectionTitleEditor::SectionTitleEditor(const QString& sectionId, const QString& title, bool selectionMode,
                                       QWidget* parent)
    : QWidget(parent), m_id(sectionId), m_title(title), m_selectionMode(selectionMode) {
    setObjectName(QStringLiteral("section_title_editor"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The card's title style, so the title stays put when editing starts.
    m_label = new ElidedLabel(QString(), this);
    m_label->setObjectName(QStringLiteral("section_title_label"));
    m_label->setProperty("textStyle", QStringLiteral("cardTitle"));
    row->addWidget(m_label, 1);
    m_edit = new QToolButton(this);
    m_edit->setObjectName(QStringLiteral("section_title_edit"));
    icons::setIcon(m_edit, kEditIcon, 16, ColorRole::onSurfaceVariant, 0.6);
    m_edit->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_edit);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("section_title_field"));
    m_field->setMaxLength(kMaxTitleLength);
    m_field->setProperty("textStyle", QStringLiteral("cardTitle"));
    m_field->setProperty("variant", QStringLiteral("outlined"));
    m_field->setProperty("density", QStringLiteral("dense"));
    // Field and label have the same stretch and are never shown together, so the field takes the
    // room that the label leaves.
    row->addWidget(m_field, 1);
    m_save = new QToolButton(this);
    m_save->setObjectName(QStringLiteral("section_title_save"));
    m_save->setToolTip(QStringLiteral("Save"));
    icons::setIcon(m_save, kSaveIcon, 20, ColorRole::primary);
    m_cancel = new QToolButton(this);
    m_cancel->setObjectName(QStringLiteral("section_title_cancel"));
    m_cancel->setToolTip(QStringLiteral("Cancel"));
    icons::setIcon(m_cancel, kCancelIcon, 20, ColorRole::onSurfaceVariant);
    // Compact icon buttons on the card's surface: no box of their own.
    for (QToolButton* b : {m_save, m_cancel}) {
        b->setProperty("variant", QStringLiteral("bare"));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        row->addWidget(b);
    }
    connect(m_edit, &QToolButton::clicked, this, &SectionTitleEditor::startEditing);
    connect(m_field, &QLineEdit::returnPressed, this, &SectionTitleEditor::save);
    connect(m_save, &QToolButton::clicked, this, &SectionTitleEditor::save);
    connect(m_cancel, &QToolButton::clicked, this, &SectionTitleEditor::cancelEditing);
    // Sets the label's text and hides the field and its buttons; the edit control stays hidden too
    // until setRename supplies a callback.
    refresh();
}

void SectionTitleEditor::setRename(Rename rename, std::function<TextMap()> titles) {
    m_rename = std::move(rename);
    m_titles = std::move(titles);
    refresh();
}

void SectionTitleEditor::setTitle(const QString& title) {
    m_title = title;
    // Text being typed is left alone when the title changes from outside. m_title is new all the
    // same, so a later save compares with it and a cancel returns to it.
    if (!m_editing) m_field->setText(title);
    refresh();
}

// Turning selection mode on withdraws the edit control but does not close a field that is already
// open.
void SectionTitleEditor::setSelectionMode(bool on) {
    m_selectionMode = on;
    refresh();
}

bool SectionTitleEditor::offersEditing() const {
    return m_rename && !isUngroupedSectionId(m_id) && !m_selectionMode;
}

QString SectionTitleEditor::shownTitle() const {
    return isUngroupedSectionId(m_id) ? QStringLiteral("Ungrouped") : titleCase(m_title);
}

void SectionTitleEditor::startEditing() {
    if (!offersEditing()) return;
    m_editing = true;
    // The field gets the title as stored, not as shown: "my drafts" reads "My Drafts" on the label
    // but is edited as "my drafts".
    m_field->setText(m_title);
    refresh();
    emit editingChanged(true);
    // After this frame the field takes the focus with its text selected.
    QPointer<QLineEdit> field = m_field;
    // With this as the timer's context, the call is dropped if the editor is destroyed first.
    QTimer::singleShot(0, this, [field] {
        if (!field) return;
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
}

void SectionTitleEditor::cancelEditing() {
    m_editing = false;
    m_field->setText(m_title);
    refresh();
    emit editingChanged(false);
}

void SectionTitleEditor::save() {
    if (!m_editing) return;
    // Must come before the field is reset below, which discards the typed text. Without a titles
    // callback the map is empty and no duplicate is found.
    const TitleEdit outcome = titleEditOutcome(m_id, m_field->text(), m_title, m_titles ? m_titles() : TextMap());
    // Editing ends whatever the outcome, so after a duplicate warning the user starts again from
    // the old title. The cleared flag also makes a second save() do nothing.
    m_editing = false;
    m_field->setText(m_title);
    refresh();
    emit editingChanged(false);
    if (outcome.kind == TitleEdit::Kind::duplicate) {
        if (isMounted(this)) showWarningDialog(this, kDuplicateTitleWarning);
    } else if (outcome.kind == TitleEdit::Kind::rename && m_rename) {
        m_rename(m_id, outcome.title);
    }
}

// The one place that sets visibility; code that changes m_title, m_editing, m_rename or
// m_selectionMode has to call it afterwards.
void SectionTitleEditor::refresh() {
    m_label->setText(shownTitle());
    m_label->setVisible(!m_editing);
    m_edit->setVisible(!m_editing && offersEditing());
    for (QWidget* w : {static_cast<QWidget*>(m_field), static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_cancel)})
        w->setVisible(m_editing);
}

} // namespace penmark::hub
