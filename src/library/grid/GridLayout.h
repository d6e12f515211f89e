#pragma once

// How the content grid lays its cards out for a width: as many columns of at
// least three quarters of the card size as fit (1 to 20), 12 px apart, each
// card 3:4 with 48 px for its title below.
namespace penmark::grid {

inline constexpr double kCardSpacing = 12.0;
inline constexpr double kCoverAspect = 0.75; // width / height of the cover
inline constexpr double kTitleHeight = 48.0;
inline constexpr int kMaxColumns = 20;

struct GridLayout {
    double cardSize = 0; // the target card width
    int columns = 1;
    double itemWidth = 200;
    double itemHeight = 200;
    double lastWidth = -1;
    double lastCardSize = -1;

    // A fresh layout for a card size: nothing measured yet.
    static GridLayout forCardSize(double cardSize) {
        GridLayout l;
        l.cardSize = cardSize;
        return l;
    }
};

// Measures the layout for the width available to the cards. Nothing changes
// while both the width and the card size stay within half a pixel of the
// last measured ones. Gives whether the layout changed.
bool computeCardGrid(GridLayout& layout, double width);

} // namespace penmark::grid
