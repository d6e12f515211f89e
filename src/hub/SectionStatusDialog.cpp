#include "hub/SectionStatusDialog.h"

#include "app/hub/ContentHubNotifier.h"
#include "app/notices/Notices.h"
#include "data/records/WritingStatus.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/ThemeManager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace penmark::hub {

using namespace ui;

QColor statusDotColour(const QString& key) {
    for (WritingStatus s : kAllWritingStatuses)
        if (writingStatusKey(s) == key) return writingStatusColor(s);
    return writingStatusColor(WritingStatus::empty);
}

QString sectionStatusKeyFor(const std::optional<QString>& stored) {
    if (stored)
        for (WritingStatus s : kAllWritingStatuses)
            if (writingStatusKey(s) == *stored) return *stored;
    return writingStatusKey(WritingStatus::empty);
}

SectionStatusDialog::SectionStatusDialog(const QString& startKey, QWidget* parent)
    : QWidget(parent), m_key(sectionStatusKeyFor(startKey)) {
    const AppTheme& t = currentTheme();
    setFixedWidth(300);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new QLabel(QStringLiteral("Status"), this));

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("section_status_box"));
    box->setStyleSheet(QStringLiteral("#section_status_box { border: 1px solid %1; border-radius: 4px; }")
                           .arg(cssColor(t.colors.outlineVariant)));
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
    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(QFont::Medium);
    m_choices->setFont(f);
    m_choices->setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent; }"));
    for (WritingStatus s : kAllWritingStatuses) m_choices->addItem(writingStatusLabel(s), writingStatusKey(s));
    m_choices->setCurrentIndex(std::max(0, m_choices->findData(m_key)));
    connect(m_choices, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        m_key = m_choices->itemData(i).toString();
        m_dot->update();
    });
    row->addWidget(m_choices, 1);
    column->addWidget(box);
    column->addSpacing(12);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("section_status_cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("section_status_save"));
    save->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { emit answered(std::nullopt); });
    connect(save, &QPushButton::clicked, this, [this] { emit answered(m_key); });
}

bool SectionStatusDialog::eventFilter(QObject* watched, QEvent* event) {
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

std::optional<QString> askSectionStatus(QWidget* context, const QString& startKey) {
    auto* content = new SectionStatusDialog(startKey);
    QObject::connect(content, &SectionStatusDialog::answered, content, [content](const std::optional<QString>& key) {
        AdaptiveDialogPresenter::closeFrom(content, key ? std::optional<QVariant>(*key) : std::nullopt);
    });
    const std::optional<QVariant> answer =
        AdaptiveDialogPresenter::present(QStringLiteral("Change Section Status"), context, content);
    if (!answer) return std::nullopt;
    return answer->toString();
}

void changeSectionStatusFlow(QWidget* screen, ContentHubNotifier& hub, const QString& sectionId,
                             const std::optional<QString>& stored,
                             const std::function<std::optional<QString>(QWidget*, const QString&)>& ask) {
    if (!isMounted(screen)) return;
    const std::optional<QString> answer = ask(screen, sectionStatusKeyFor(stored));
    if (!answer || !isMounted(screen)) return;
    try {
        hub.setSectionStatus(sectionId, *answer);
    } catch (const PenmarkError& e) {
        showMessage(screen, e.message());
    }
}

} // namespace penmark::hub
