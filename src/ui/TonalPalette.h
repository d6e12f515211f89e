#pragma once

#include <QColor>
#include <QHash>

// Colour maths of the Material 3 colour system: colours in the
// hue-chroma-tone space (CAM16 hue and chroma, CIE L* tone), tonal palettes
// and the core palettes that a colour scheme is drawn from.
namespace penmark::color {

// A colour in hue (0..360), chroma and tone (0..100).
struct Hct {
    double hue = 0;
    double chroma = 0;
    double tone = 0;

    static Hct fromColor(const QColor& c);
    // The in-gamut colour of this hue and tone whose chroma is as close to the
    // asked one as sRGB allows.
    static QColor toColor(double hue, double chroma, double tone);
};

// CIE L* of a colour and back.
double lstarFromColor(const QColor& c);
QColor colorFromLstar(double lstar);

// All tones of one hue and chroma; tones are computed once and kept.
class TonalPalette {
public:
    TonalPalette() = default;
    TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) {}
    QColor tone(int t) const;
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

private:
    double m_hue = 0;
    double m_chroma = 0;
    mutable QHash<int, QColor> m_cache;
};

// The five key palettes of a scheme and the error palette, from one seed.
struct CorePalette {
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;

    static CorePalette fromSeed(const QColor& seed);
};

} // namespace penmark::color
