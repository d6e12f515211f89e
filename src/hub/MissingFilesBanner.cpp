/*
 * Builds the strip and keeps its text, height and background in step with count, font and theme.
 * The buttons change nothing by themselves: each click is passed on as one of the banner's own
 * signals, and the work is left to whoever listens. A new count only rewrites the message; it
 * neither shows nor hides the banner.
 */
#include "hub/MissingFilesBanner.h"

#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>

namespace penmark::hub {

using namespace ui;

// The "s" starts at 2: a count of 1 gives "1 missing document file", and 0 reads in the singular
// as well.
QString missingFilesMessage(qint64 count) {
    return "Detected " + QString::number(count) + " missing document file" + (count >= 2 ? "s" : "") +
           ". Update location or remove?";
}

MissingFilesBanner::MissingFilesBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("missing_files_banner"));
    // paintEvent takes the background from the current theme, so a theme change needs a repaint;
    // qOverload<> picks the update() without arguments.
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, qOverload<>(&QWidget::update));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    row->addWidget(new icons::IconLabel(icons::warning, 24, ColorRole::error, this), 0, Qt::AlignVCenter);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("missing_files_message"));
    m_message->setWordWrap(true);
    m_message->setProperty("textStyle", QStringLiteral("bodyMedium"));
    m_message->setProperty("textRole", QStringLiteral("onErrorContainer"));
    m_message->installEventFilter(this);
    row->addWidget(m_message, 1);
    m_keep = new TextButton(QStringLiteral("Keep"), this);
    m_keep->setObjectName(QStringLiteral("missing_files_keep"));
    // The tonal button: the secondary container with its text colour.
    m_update = new QPushButton(QStringLiteral("Update Location"), this);
    m_update->setObjectName(QStringLiteral("missing_files_update"));
    m_update->setCursor(Qt::PointingHandCursor);
    m_update->setProperty("variant", QStringLiteral("tonal"));
    m_remove = new FilledButton(QStringLiteral("Remove"), this);
    m_remove->setObjectName(QStringLiteral("missing_files_remove"));
    for (QPushButton* b : {m_keep, m_update, m_remove}) row->addWidget(b, 0, Qt::AlignVCenter);
    connect(m_keep, &QPushButton::clicked, this, &MissingFilesBanner::keepRequested);
    connect(m_update, &QPushButton::clicked, this, &MissingFilesBanner::updateLocationRequested);
    connect(m_remove, &QPushButton::clicked, this, &MissingFilesBanner::removeRequested);
    // Gives the label a complete sentence before the first real count arrives.
    setCount(0);
}

void MissingFilesBanner::setCount(qint64 count) { m_message->setText(missingFilesMessage(count)); }

// With a line spacing of 20 the cap is 80 pixels.
bool MissingFilesBanner::eventFilter(QObject* watched, QEvent* event) {
    // At most four lines of the font the sheet gives, at whatever scale.
    if (watched == m_message && (event->type() == QEvent::FontChange || event->type() == QEvent::Polish))
        m_message->setMaximumHeight(QFontMetrics(m_message->font()).lineSpacing() * 4);
    // The event is only observed here, so the label still handles its own font change.
    return QWidget::eventFilter(watched, event);
}

void MissingFilesBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const AppTheme& t = currentTheme();
    p.fillRect(rect(), t.colors.errorContainer);
}

} // namespace penmark::hub
