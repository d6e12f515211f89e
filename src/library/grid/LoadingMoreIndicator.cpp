/*
 * Lays out a spinner and a message in one row, kept centred by an equal stretch on each side.
 */
#include "library/grid/LoadingMoreIndicator.h"

#include "ui/Theme.h"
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
    m_label->setObjectName(QStringLiteral("loadingMoreText"));
    // Style and colour are only named here as properties; no font or colour is set on the label
    // directly.
    m_label->setProperty("textStyle", QStringLiteral("note"));
    m_label->setProperty("textRole", ui::colorRoleName(ui::ColorRole::subdued));
    row->addWidget(m_label);
    row->addStretch(1);
}

// The label holds the only copy of the text.
QString LoadingMoreIndicator::message() const { return m_label->text(); }

} // namespace penmark::grid
