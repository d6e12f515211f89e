#pragma once

#include <QImage>
#include <QSize>

// The tutorial's pictures, drawn by the program in the colours of the theme
// in force: a desk with an open book, documents flowing into the library,
// and books grouped into sections.
namespace penmark::library {

// The picture of a step (0 to 2) at a size.
QImage onboardingPicture(int step, const QSize& size, qreal devicePixelRatio = 1.0);
// The proportions the pictures are drawn in (width / height).
inline constexpr double kOnboardingPictureAspect = 4.0 / 3.0;

} // namespace penmark::library
