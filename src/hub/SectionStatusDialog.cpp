/*
 * Lets the user pick a section's writing status and hands the answer to the hub. The flow asks
 * through a replaceable function, by default the dialog here, which puts the choice widget and two
 * buttons on screen and answers later through a callback. Within the widget one key is the shared
 * state: the drop-down changes it, the dot is painted from it and "Save" reads it. Because the
 * answer comes late, the flow checks screen and hub again before it writes.
 */
#include "hub/SectionStatusDialog.h"

#include "app/hub/ContentHubNotifier.h"
#include "app/notices/Notices.h"
#include "data/records/WritingStatus.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace penmark::hub {

using namespace ui;

QColor statusDotColour(const QString& key) {
    // The comparison is letter for letter, so a known key in another letter case also ends at the
    // fallback colour.
    for (WritingStatus s : kAllWritingStatuses)
        if (writingStatusKey(s) == key) return writingStatusColor(s);
    return writingStatusColor(WritingStatus::empty);
}

QString sectionStatusKeyFor(const std::optional<QString>& stored) {
    // An unset status and an unknown text take the same way out: a stored "active" matches no key,
    // so the dialog starts on the key of WritingStatus::empty.
    if (stored)
        for (WritingStatus s : kAllWritingStatuses)
            if (writingStatusKey(s) == *stored) return *stored;
    return writingStatusKey(WritingStatus::empty);
}

// The start key is checked here as well, so m_key begins as a known key even when a caller passes
// some other text.
SectionStatusChoice::SectionStatusChoice(const QString& startKey, QWidget* parent)
    : QWidget(parent), m_key(sectionStatusKeyFor(startKey)) {
    setObjectName(QStringLiteral("section_status"));
    setFixedWidth(300);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new QLabel(QStringLiteral("Status"), this));

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("section_status_box"));
    box->setProperty("surface", QStringLiteral("outlinedBoxSmall"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(12);
    m_dot = new QWidget(box);
    m_dot->setObjectName(QStringLiteral("section_status_dot"));
    m_dot->setFixedSize(12, 12);
    m_dot->installEventFilter(this);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_choices = new QComboBox(box);
    m_choices->setObjectName(QStringLiteral("section_status_choices"));
    m_choices->setProperty("variant", QStringLiteral("bare"));
    m_choices->setProperty("textStyle", QStringLiteral("bodyMedium"));
    m_choices->setProperty("textWeight", QStringLiteral("medium"));
    for (WritingStatus s : kAllWritingStatuses) m_choices->addItem(writingStatusLabel(s), writingStatusKey(s));
    // findData gives -1 when no entry holds the key; the first entry is then chosen, as index -1
    // would leave the drop-down blank.
    m_choices->setCurrentIndex(std::max(0, m_choices->findData(m_key)));
    // Connected after the start index is set, so m_key changes only on later choices. Index -1
    // means that no entry is current and keeps the last key.
    connect(m_choices, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        m_key = m_choices->itemData(i).toString();
        m_dot->update();
    });
    row->addWidget(m_choices, 1);
    column->addWidget(box);
}

// The dot is a plain QWidget without a paint handler of its own, so its Paint event is caught here
// and drawn from the current key. Returning true ends the event; all others go on to QWidget.
bool SectionStatusChoice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_dot && event->type() == QEvent::Paint) {
        QPainter p(m_dot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(dotColour());
        p.drawEllipse(m_dot->rect());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void askSectionStatus(QWidget* context, const QString& startKey, StatusAnswer done) {
    auto* choice = new SectionStatusChoice(startKey);
    auto* cancel = new TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("section_status_cancel"));
    auto* save = new FilledButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("section_status_save"));
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { AdaptiveDialogPresenter::closeFrom(cancel); });
    QObject::connect(save, &QPushButton::clicked, save,
                     [save, choice] { AdaptiveDialogPresenter::closeFrom(save, choice->chosenKey()); });
    AdaptiveDialogPresenter::open(QStringLiteral("Change Section Status"), context, choice, {cancel, save},
                                  [done](const std::optional<QVariant>& v) {
                                      // A result without a value becomes nullopt, which callers
                                      // must keep apart from the key of the empty status, a real
                                      // answer.
                                      if (done) done(v ? std::optional<QString>(v->toString()) : std::nullopt);
                                  });
}

void changeSectionStatusFlow(QWidget* screen, ContentHubNotifier& hub, const QString& sectionId,
                             const std::optional<QString>& stored, const AskSectionStatus& ask) {
    if (!isMounted(screen)) return;
    // Both pointers turn null when their object is destroyed, which can happen while the dialog is
    // open; the section id is captured by value for the same reason.
    QPointer<QWidget> view = screen;
    QPointer<ContentHubNotifier> holder = &hub;
    ask(screen, sectionStatusKeyFor(stored), [view, holder, sectionId](const std::optional<QString>& answer) {
        if (!answer || !view || !isMounted(view) || !holder) return;
        try {
            // Only a PenmarkError is turned into a message; any other exception leaves the
            // callback.
            holder->setSectionStatus(sectionId, *answer);
        } catch (const PenmarkError& e) {
            showMessage(view, e.message());
        }
    });
}

} // namespace penmark::hub
