/*
 * Shows the heading of the library statistics over a card of fixed height with a centred spinner.
 */
#include "hub/home/LibraryStatsPlaceholder.h"

#include "app/home/HomeStats.h"
#include "ui/widgets/Spinner.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace penmark::hub {

LibraryStatsPlaceholder::LibraryStatsPlaceholder(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("library_stats_placeholder"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Text, style and margins match the heading of LibraryStatsPanel, so it stays in place when
    // HomeDashboard swaps the two widgets.
    auto* title = new QLabel(home::kLibraryStatsTitle, this);
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    title->setProperty("textWeight", QStringLiteral("semibold"));
    column->addWidget(title);
    auto* box = new QFrame(this);
    box->setProperty("surface", QStringLiteral("card"));
    // Fixed, as the spinner alone would ask for far less height.
    box->setFixedHeight(kBoxHeight);
    auto* inside = new QVBoxLayout(box);
    inside->addWidget(new ui::Spinner(32, box), 0, Qt::AlignCenter);
    column->addWidget(box);
}

} // namespace penmark::hub
