/*
 * Derives palettes from a seed colour and computes their tones through the CAM16 appearance model
 * and back. CorePalette::fromSeed takes the seed's hue and fixes a chroma for each palette;
 * TonalPalette::tone asks Hct::toColor for a colour on demand and caches it. Hct::toColor bisects
 * on chroma, and for each chroma findCamByJ bisects on CAM16 lightness until the 8-bit sRGB result
 * has the wanted L*. Both directions of the CAM16 conversion share one set of viewing conditions,
 * which keeps them inverse to each other.
 */
#include "ui/TonalPalette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace penmark::color {

namespace {

constexpr double kPi = std::numbers::pi;

double degrees(double rad) { return rad * 180.0 / kPi; }
double radians(double deg) { return deg * kPi / 180.0; }
// std::fmod keeps the sign of its first argument, so -30 stays -30 and needs the added turn to
// become 330; 390 becomes 30.
double sanitizeDegrees(double d) {
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360.0 : d;
}
double signum(double v) { return v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0); }
double lerp(double a, double b, double t) { return (1.0 - t) * a + t * b; }

// sRGB channel (0..255) to linear light (0..100) and back.
double linearized(int channel) {
    const double n = channel / 255.0;
    return (n <= 0.040449936 ? n / 12.92 : std::pow((n + 0.055) / 1.055, 2.4)) * 100.0;
}
// The clamp after rounding brings channels outside sRGB back to 0 or 255, which is how
// colorFromXyz clips colours the gamut can't hold. Negative input takes the linear branch, so
// std::pow never sees a negative base.
int delinearized(double linear) {
    const double n = linear / 100.0;
    const double d = n <= 0.0031308 ? n * 12.92 : 1.055 * std::pow(n, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::lround(d * 255.0)), 0, 255);
}

// The cube-root curve and the straight line near black meet here: at t = 216/24389 both branches
// of labF give 6/29, which is L* 8. labF and labInvf must share these constants to stay inverses.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

double labF(double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0; }
double labInvf(double ft) {
    const double ft3 = ft * ft * ft;
    return ft3 > kEpsilon ? ft3 : (116.0 * ft - 16.0) / kKappa;
}
double yFromLstar(double lstar) { return 100.0 * labInvf((lstar + 16.0) / 116.0); }
double lstarFromY(double y) { return 116.0 * labF(y / 100.0) - 16.0; }

constexpr std::array<double, 3> kWhitePointD65{95.047, 100.0, 108.883};

std::array<double, 3> xyzFromColor(const QColor& c) {
    const double r = linearized(c.red()), g = linearized(c.green()), b = linearized(c.blue());
    return {0.41233895 * r + 0.35762064 * g + 0.18051042 * b, 0.2126 * r + 0.7152 * g + 0.0722 * b,
            0.01932141 * r + 0.11916382 * g + 0.95034478 * b};
}

QColor colorFromXyz(double x, double y, double z) {
    const double r = 3.2413774792388685 * x - 1.5376652402851851 * y - 0.49885366846268053 * z;
    const double g = -0.9691452513005321 * x + 1.8758853451067872 * y + 0.041556762130624084 * z;
    const double b = 0.05562093689691305 * x - 0.20395524564742123 * y + 1.0571799111220335 * z;
    return QColor(delinearized(r), delinearized(g), delinearized(b));
}

// The standard viewing conditions: D65 white, an adapting luminance of a
// mid-grey background (L* 50), average surround.
struct ViewingConditions {
    double n, aw, nbb, ncb, c, nc, fl, flRoot, z;
    std::array<double, 3> rgbD;

    static const ViewingConditions& standard() {
        static const ViewingConditions vc = make();
        return vc;
    }

private:
    static ViewingConditions make() {
        ViewingConditions v{};
        const auto& w = kWhitePointD65;
        const double adaptingLuminance = (200.0 / kPi) * yFromLstar(50.0) / 100.0;
        const double backgroundLstar = 50.0;
        const double surround = 2.0;
        const double rW = w[0] * 0.401288 + w[1] * 0.650173 + w[2] * -0.051461;
        const double gW = w[0] * -0.250268 + w[1] * 1.204414 + w[2] * 0.045854;
        const double bW = w[0] * -0.002079 + w[1] * 0.048952 + w[2] * 0.953127;
        const double f = 0.8 + surround / 10.0;
        v.c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
        // d is the degree of adaptation to the white point, about 0.85 here. At 1 the gains below
        // would bring white to 100 in each channel; at 0 they would all be 1 and change nothing.
        double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
        d = std::clamp(d, 0.0, 1.0);
        v.nc = f;
        v.rgbD = {d * (100.0 / rW) + 1.0 - d, d * (100.0 / gW) + 1.0 - d, d * (100.0 / bW) + 1.0 - d};
        const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
        const double k4 = k * k * k * k;
        const double k4F = 1.0 - k4;
        v.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
        v.flRoot = std::pow(v.fl, 0.25);
        v.n = yFromLstar(backgroundLstar) / w[1];
        v.z = 1.48 + std::sqrt(v.n);
        v.nbb = 0.725 / std::pow(v.n, 0.2);
        v.ncb = v.nbb;
        const std::array<double, 3> rgbAF{std::pow(v.fl * v.rgbD[0] * rW / 100.0, 0.42),
                                          std::pow(v.fl * v.rgbD[1] * gW / 100.0, 0.42),
                                          std::pow(v.fl * v.rgbD[2] * bW / 100.0, 0.42)};
        std::array<double, 3> rgbA{};
        for (int i = 0; i < 3; ++i) rgbA[i] = (400.0 * rgbAF[i]) / (rgbAF[i] + 27.13);
        v.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * v.nbb;
        return v;
    }
};

// A colour in the CAM16 appearance model: lightness J, chroma, hue, and the
// uniform-space coordinates used for colour distances.
struct Cam16 {
    double hue, chroma, j, m, jstar, astar, bstar;

    static Cam16 fromColor(const QColor& color) {
        const auto& vc = ViewingConditions::standard();
        const auto xyz = xyzFromColor(color);
        const double x = xyz[0], y = xyz[1], z = xyz[2];
        const double rC = 0.401288 * x + 0.650173 * y - 0.051461 * z;
        const double gC = -0.250268 * x + 1.204414 * y + 0.045854 * z;
        const double bC = -0.002079 * x + 0.048952 * y + 0.953127 * z;
        const double rD = vc.rgbD[0] * rC, gD = vc.rgbD[1] * gC, bD = vc.rgbD[2] * bC;
        // The curve works on the magnitude and puts the sign back afterwards, because std::pow of
        // a negative base with a fractional exponent is NaN.
        auto adapt = [&](double v) {
            const double af = std::pow(vc.fl * std::abs(v) / 100.0, 0.42);
            return signum(v) * 400.0 * af / (af + 27.13);
        };
        const double rA = adapt(rD), gA = adapt(gD), bA = adapt(bD);
        const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
        const double b = (rA + gA - 2.0 * bA) / 9.0;
        const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
        const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;
        const double hue = sanitizeDegrees(degrees(std::atan2(b, a)));
        const double ac = p2 * vc.nbb;
        const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
        // Adding a full turn leaves the cosine below unchanged, so toColor can use the hue
        // unshifted and still arrive at the same eHue.
        const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
        const double eHue = 0.25 * (std::cos(radians(huePrime) + 2.0) + 3.8);
        const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
        const double t = p1 * std::hypot(a, b) / (u + 0.305);
        const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
        const double chroma = alpha * std::sqrt(j / 100.0);
        return fromJchInternal(j, chroma, hue);
    }

    static Cam16 fromJch(double j, double c, double h) { return fromJchInternal(j, c, h); }

    QColor toColor() const {
        const auto& vc = ViewingConditions::standard();
        // At j = 0 the division would fail, and at chroma 0 there is no hue to recover. An alpha
        // of 0 makes t, gamma, a and b 0 as well, which leaves equal responses on all three
        // channels.
        const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
        const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
        const double hRad = radians(hue);
        const double eHue = 0.25 * (std::cos(hRad + 2.0) + 3.8);
        const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
        const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
        const double p2 = ac / vc.nbb;
        const double hSin = std::sin(hRad), hCos = std::cos(hRad);
        // Inverts the formula for t in fromColor: gamma is the length of the (a, b) vector at this
        // hue, so the next line splits it by cosine and sine.
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos, b = gamma * hSin;
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        auto unadapt = [&](double v) {
            // Solves v = 400 * af / (af + 27.13) for af. Beyond a magnitude of 400 the quotient
            // turns negative, and the floor at 0 keeps std::pow from returning NaN.
            const double base = std::max(0.0, (27.13 * std::abs(v)) / (400.0 - std::abs(v)));
            return signum(v) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42);
        };
        const double rF = unadapt(rA) / vc.rgbD[0], gF = unadapt(gA) / vc.rgbD[1], bF = unadapt(bA) / vc.rgbD[2];
        // The inverse of the matrix that gives rC, gC and bC in fromColor; change one only
        // together with the other.
        const double x = 1.86206786 * rF - 1.01125463 * gF + 0.14918677 * bF;
        const double y = 0.38752654 * rF + 0.62144744 * gF - 0.00897398 * bF;
        const double z = -0.01584150 * rF - 0.03412294 * gF + 1.04996444 * bF;
        return colorFromXyz(x, y, z);
    }

    double distance(const Cam16& o) const {
        const double dJ = jstar - o.jstar, dA = astar - o.astar, dB = bstar - o.bstar;
        return 1.41 * std::pow(std::sqrt(dJ * dJ + dA * dA + dB * dB), 0.63);
    }

private:
    static Cam16 fromJchInternal(double j, double c, double h) {
        const auto& vc = ViewingConditions::standard();
        const double m = c * vc.flRoot;
        const double hRad = radians(h);
        // Bends J but keeps its ends: 0 stays 0, 100 stays 100, and 50 becomes about 62.96.
        const double jstar = (1.0 + 100.0 * 0.007) * j / (1.0 + 0.007 * j);
        const double mstar = 1.0 / 0.0228 * std::log1p(0.0228 * m);
        return Cam16{h, c, j, m, jstar, mstar * std::cos(hRad), mstar * std::sin(hRad)};
    }
};

// The colour of this hue and chroma whose L* is the tone, found by bisection
// on CAM16 lightness; nothing when no such colour is close enough in gamut.
std::optional<Cam16> findCamByJ(double hue, double chroma, double tone) {
    double low = 0.0, high = 100.0;
    double bestdL = 1000.0, bestdE = 1000.0;
    std::optional<Cam16> best;
    // Halving 100 until it is no more than 0.01 takes at most 14 passes, as 100 / 2^14 is about
    // 0.006.
    while (std::abs(low - high) > 0.01) {
        const double mid = low + (high - low) / 2.0;
        const QColor clipped = Cam16::fromJch(mid, chroma, hue).toColor();
        const double clippedLstar = lstarFromColor(clipped);
        const double dL = std::abs(tone - clippedLstar);
        if (dL < 0.2) {
            const Cam16 camClipped = Cam16::fromColor(clipped);
            // The reference shares the clipped colour's J and chroma and takes only the asked hue,
            // so dE measures hue drift: a candidate that lost chroma in clipping still passes if
            // its hue held.
            const double dE = camClipped.distance(Cam16::fromJch(camClipped.j, camClipped.chroma, hue));
            if (dE <= 1.0) {
                bestdL = dL;
                bestdE = dE;
                best = camClipped;
            }
        }
        if (bestdL == 0.0 && bestdE == 0.0) break;
        if (clippedLstar < tone) low = mid;
        else high = mid;
    }
    return best;
}

} // namespace

double lstarFromColor(const QColor& c) { return lstarFromY(xyzFromColor(c)[1]); }

QColor colorFromLstar(double lstar) {
    const int v = delinearized(yFromLstar(lstar));
    return QColor(v, v, v);
}

Hct Hct::fromColor(const QColor& c) {
    const Cam16 cam = Cam16::fromColor(c);
    return Hct{cam.hue, cam.chroma, lstarFromColor(c)};
}

QColor Hct::toColor(double hue, double chroma, double tone) {
    // Such colours skip the search and become a grey of the asked tone, which is not rounded
    // itself: a tone of 99.6 counts as 100 in the test but still gives channels of 254, not pure
    // white.
    if (chroma < 1.0 || std::round(tone) <= 0.0 || std::round(tone) >= 100.0) return colorFromLstar(tone);
    hue = sanitizeDegrees(hue);
    // Bisection on chroma: the asked chroma first, then the largest one that
    // the gamut still holds at this hue and tone.
    double high = chroma, mid = chroma, low = 0.0;
    bool first = true;
    std::optional<Cam16> answer;
    // If a chroma of 36 fails at first, 18 is tried next; success there leads to 27, failure to 9.
    // Seven such steps bring the interval below 0.4.
    while (std::abs(low - high) >= 0.4) {
        const auto possible = findCamByJ(hue, mid, tone);
        if (first) {
            if (possible) return possible->toColor();
            first = false;
            mid = low + (high - low) / 2.0;
            continue;
        }
        if (!possible) {
            high = mid;
        } else {
            answer = possible;
            low = mid;
        }
        mid = low + (high - low) / 2.0;
    }
    // Without an answer every chroma tried has failed, and the grey keeps the tone at the cost of
    // the hue.
    return answer ? answer->toColor() : colorFromLstar(tone);
}

// This const method writes the mutable cache, so threads that share a palette have to take turns.
QColor TonalPalette::tone(int t) const {
    auto it = m_cache.constFind(t);
    if (it != m_cache.constEnd()) return *it;
    const QColor c = Hct::toColor(m_hue, m_chroma, t);
    m_cache.insert(t, c);
    return c;
}

CorePalette CorePalette::fromSeed(const QColor& seed) {
    const Hct hct = Hct::fromColor(seed);
    const double hue = hct.hue;
    CorePalette p;
    // The "tonal spot" variant: a calm primary at the seed's hue, muted
    // secondary and neutrals, a tertiary a sixth of the wheel away.
    p.primary = TonalPalette(hue, 36.0);
    p.secondary = TonalPalette(hue, 16.0);
    p.tertiary = TonalPalette(sanitizeDegrees(hue + 60.0), 24.0);
    p.neutral = TonalPalette(hue, 6.0);
    p.neutralVariant = TonalPalette(hue, 8.0);
    p.error = TonalPalette(25.0, 84.0);
    return p;
}

} // namespace penmark::color
