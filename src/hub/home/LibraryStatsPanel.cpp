/*
 * Shows the library's figures in three tiles and the books by status as chips, all fed from the
 * home statistics holder. The constructor builds the fixed parts, connects to the holder and shows
 * its present value; later changes come through the same show. shareTheRow then gives the tiles a
 * common minimum width, and runs again after a theme change, since fonts may differ.
 */
#include "hub/home/LibraryStatsPanel.h"

#include "hub/home/HomeIcons.h"
#include "hub/home/StatTile.h"
#include "hub/home/StatusCountChip.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/FlowLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace penmark::hub {

using namespace home;

LibraryStatsPanel::LibraryStatsPanel(state::Container& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("library_stats"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* title = new QLabel(kLibraryStatsTitle, this);
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    title->setProperty("textWeight", QStringLiteral("semibold"));
    column->addWidget(title);

    auto* card = new QFrame(this);
    card->setProperty("surface", QStringLiteral("card"));
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(20, 20, 20, 20);
    inside->setSpacing(16);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(16);
    // The accent is passed as a pointer to a member, not as a colour, so the tile can look it up
    // again in a new theme.
    m_books = new StatTile(homeicons::totalBooks, kTotalBooksLabel, &ui::ColorScheme::primary, card);
    m_sections = new StatTile(homeicons::sections, kSectionsLabel, &ui::ColorScheme::secondary, card);
    m_words = new StatTile(homeicons::totalWords, kTotalWordsLabel, &ui::ColorScheme::tertiary, card);
    // Equal shares of the row whatever each tile's content asks; the
    // narrowest share still shows every tile whole.
    for (StatTile* t : {m_books, m_sections, m_words}) {
        // Ignored drops the size hint from the sharing; the minimum set in shareTheRow is what
        // keeps a tile from being squeezed.
        t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tiles->addWidget(t, 1);
    }
    inside->addLayout(tiles);
    auto* divider = new QFrame(card);
    divider->setProperty("surface", QStringLiteral("divider"));
    divider->setFixedHeight(1);
    inside->addWidget(divider);
    auto* byStatus = new QLabel(kBooksByStatusTitle, card);
    byStatus->setProperty("textStyle", QStringLiteral("titleMedium"));
    byStatus->setProperty("textWeight", QStringLiteral("semibold"));
    inside->addWidget(byStatus);
    m_chipBox = new QWidget(card);
    m_chips = new ui::FlowLayout(m_chipBox, 8, 8);
    m_chips->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(m_chipBox);
    column->addWidget(card);

    // Another font scale measures the tiles' content anew; the style sheet
    // reaches the labels after the signal.
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this,
            [this] { QTimer::singleShot(0, this, &LibraryStatsPanel::shareTheRow); });

    auto& holder = c.read(homeStatsProvider);
    connect(&holder, &state::HolderBase::changed, this, [this, &holder] { show(holder.value()); });
    // The signal reports only later changes, so the present value is shown here.
    show(holder.value());
}

void LibraryStatsPanel::shareTheRow() {
    // The neediest tile sets the minimum for all: tight widths of 90, 70 and 110 give each 110.
    // The padding is fitted here too, because new text or a new font at an unchanged width brings
    // no resize event.
    int tightest = 0;
    for (const StatTile* t : {m_books, m_sections, m_words}) tightest = std::max(tightest, t->tightWidth());
    for (StatTile* t : {m_books, m_sections, m_words}) {
        t->setMinimumWidth(tightest);
        t->fitPadding();
    }
}

// The layout is the only record of the chips, so they are read back from it, in the order of
// statusChips.
QList<StatusCountChip*> LibraryStatsPanel::chips() const {
    QList<StatusCountChip*> out;
    for (int i = 0; i < m_chips->count(); ++i)
        if (auto* chip = qobject_cast<StatusCountChip*>(m_chips->itemAt(i)->widget())) out << chip;
    return out;
}

// Hides QWidget::show() by name: through a LibraryStatsPanel pointer a plain show() does not
// compile, through a QWidget pointer it does.
void LibraryStatsPanel::show(const HomeStats& stats) {
    m_books->setValue(totalBooksText(stats));
    m_sections->setValue(sectionsText(stats));
    m_words->setValue(totalWordsText(stats));
    // After the three values, as it measures their text.
    shareTheRow();
    // The chips are built anew on each change, so the old ones leave the layout first.
    m_chips->clear();
    for (const StatusChip& chip : statusChips(stats))
        m_chips->addWidget(new StatusCountChip(chip.status, chip.label, chip.count, m_chipBox));
}

} // namespace penmark::hub
