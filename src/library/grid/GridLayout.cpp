/*
 * Fits as many card columns into a width as the minimum card width allows, stretches the cards to
 * fill the row, and reports whether anything was recomputed.
 */
#include "library/grid/GridLayout.h"

#include <cmath>

namespace penmark::grid {

bool computeCardGrid(GridLayout& l, double width) {
    if (std::abs(width - l.lastWidth) <= 0.5 && std::abs(l.cardSize - l.lastCardSize) <= 0.5) return false;
    const double minWidth = kCoverAspect * l.cardSize;
    int columns = 1;
    // Counts down, so the first fit is the largest. When not even one card fits, columns stays 1
    // and that card is narrower than the minimum.
    for (int n = kMaxColumns; n >= 1; --n)
        if ((width - (n - 1) * kCardSpacing) / n >= minWidth) {
            columns = n;
            break;
        }
    l.columns = columns;
    l.itemWidth = (width - (columns - 1) * kCardSpacing) / columns;
    l.itemHeight = l.itemWidth / kCoverAspect + kTitleHeight;
    l.lastWidth = width;
    l.lastCardSize = l.cardSize;
    return true;
}

} // namespace penmark::grid
