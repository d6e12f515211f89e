#include "library/grid/LoadingMoreIndicator.h"

#include "ui/ThemeManager.h"
#include "ui/widgets/Spinner.h"

#include <QHBoxLayout>
#include <QLabel>

namespace penmark::grid {

LoadingMoreIndicator::LoadingMoreIndicator(const QString& message, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loadingMoreIndicator"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 24, 0, 24);
    row->setSpacing(12);
    row->addStretch(1);
    row->addWidget(new ui::Spinner(ui::SpinnerLook{}, this));
    m_label = new QLabel(message, this);
    QFont font = m_label->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    m_label->setFont(font);
    const QColor c = ui::withOpacity(ui::currentTheme().colors.onSurfaceVariant, 0.8);
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(ui::cssColor(c)));
    row->addWidget(m_label);
    row->addStretch(1);
}

QString LoadingMoreIndicator::message() const { return m_label->text(); }

} // namespace penmark::grid
