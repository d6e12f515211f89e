/*
 * Joins an icon, a line edit and a clear button in one framed row and passes the edit's signals on
 * as its own. The edit holds the text; m_hint holds the wished hint, which reaches the edit only
 * while it fits. An event filter on the edit re-measures the hint when size, font or style change,
 * and copies the focus state to the frame for the style sheet.
 */
#include "ui/widgets/SearchField.h"

#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Repolish.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace penmark::ui {

SearchField::SearchField(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("search_field"));
    setProperty("surface", QStringLiteral("search"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(12, 0, 8, 0);
    m_row->setSpacing(8);
    m_icon = new icons::IconLabel(kSearchIcon, 20, ColorRole::onSurfaceVariant, this);
    m_icon->setObjectName(QStringLiteral("search_icon"));
    m_row->addWidget(m_icon);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("search_text"));
    m_edit->installEventFilter(this);
    m_row->addWidget(m_edit, 1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("search_clear"));
    m_clear->setToolTip(QStringLiteral("Clear"));
    m_clear->setCursor(Qt::PointingHandCursor);
    icons::setIcon(m_clear, kClearIcon, 20, ColorRole::onSurfaceVariant);
    m_clear->setIconSize(QSize(20, 20));
    m_clear->hide();
    m_row->addWidget(m_clear);
    // Focus given to the frame goes on to the edit, so callers can call setFocus on the whole
    // field.
    setFocusProxy(m_edit);

    // This signal also fires for changes made by code, so setText and the clear button take the
    // same path as typing. The button is brought up to date before listeners hear of the text.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        refreshClear();
        emit textChanged(text);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { emit submitted(m_edit->text()); });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_edit->clear();
        m_edit->setFocus();
    });
}

QString SearchField::text() const { return m_edit->text(); }
void SearchField::setText(const QString& text) { m_edit->setText(text); }
void SearchField::setPlaceholderText(const QString& text) {
    m_hint = text;
    refreshHint();
}

bool SearchField::hintShown() const { return !m_edit->placeholderText().isEmpty(); }

// Runs on a new hint and on each event that can change the room or the text width, since the
// answer depends on both.
void SearchField::refreshHint() {
    // The room the field draws its text in: its contents box as the style
    // lays it out, less the text margins and the small margin the field
    // keeps on either side of the text.
    QStyleOptionFrame option;
    option.initFrom(m_edit);
    option.rect = m_edit->rect();
    // A field without a frame must count a line width of 0, or the style would take off a border
    // that is not there.
    option.lineWidth = m_edit->hasFrame() ? m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_edit) : 0;
    const QRect box = m_edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_edit)
                          .marginsRemoved(m_edit->textMargins());
    constexpr int kTextMargin = 2;
    // A box 100 wide leaves 96 for the text: a hint of 96 is shown, one of 97 is dropped whole.
    const bool fits = m_edit->fontMetrics().horizontalAdvance(m_hint) <= box.width() - 2 * kTextMargin;
    const QString shown = fits ? m_hint : QString();
    if (m_edit->placeholderText() != shown) m_edit->setPlaceholderText(shown);
}

void SearchField::setClearButtonEnabled(bool enabled) {
    m_clearEnabled = enabled;
    refreshClear();
}

// The icon's index is looked up at each call, so several leading widgets stand in the order they
// were added, the last one next to the icon.
void SearchField::addLeadingWidget(QWidget* widget) { m_row->insertWidget(m_row->indexOf(m_icon), widget); }
void SearchField::addTrailingWidget(QWidget* widget) { m_row->addWidget(widget); }

void SearchField::refreshClear() { m_clear->setVisible(m_clearEnabled && !m_edit->text().isEmpty()); }

bool SearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
                              event->type() == QEvent::StyleChange))
        refreshHint();
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The pill, not the field inside it, shows the focus.
        setProperty("focused", event->type() == QEvent::FocusIn);
        // The property has to be set before this call, as the style reads it while polishing.
        repolish(this);
    }
    // The filter only watches: the event still reaches the edit unless the base class stops it.
    return QFrame::eventFilter(watched, event);
}

} // namespace penmark::ui
