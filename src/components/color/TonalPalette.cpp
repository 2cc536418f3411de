/*
 * Produces the colours of one hue and chroma on demand and remembers each by its tone. A palette
 * made from hue and chroma alone gets its key colour from a search over tones, while one made from
 * a colour keeps that colour as its key.
 */
#include "components/color/TonalPalette.h"

#include <cmath>

namespace vantorel::color {

namespace {

// The colour of the hue nearest to tone 50 that still reaches the requested chroma.
Hct findKeyColor(double hue, double requestedChroma)
{
    QHash<int, double> maxChromas;
    const auto maxChroma = [&](int tone) {
        auto it = maxChromas.constFind(tone);
        if (it != maxChromas.constEnd())
            return *it;
        // Asks for far more chroma than sRGB holds, so what comes back is the highest chroma
        // available at this tone.
        const double c = Hct::from(hue, 200.0, tone).chroma();
        maxChromas.insert(tone, c);
        return c;
    };
    constexpr int pivot = 50;
    constexpr double epsilon = 0.01;
    int lower = 0;
    int upper = 100;
    while (lower < upper) {
        const int mid = (lower + upper) / 2;
        const bool ascending = maxChroma(mid) < maxChroma(mid + 1);
        const bool sufficient = maxChroma(mid) >= requestedChroma - epsilon;
        if (sufficient) {
            // Both halves may hold an answer here, so the bound farther from tone 50 is the one
            // that moves.
            if (std::abs(lower - pivot) < std::abs(upper - pivot)) {
                upper = mid;
            } else {
                // With neighbouring bounds, such as 40 and 41, mid equals lower and the range
                // would stop shrinking; returning here ends the loop.
                if (lower == mid)
                    return Hct::from(hue, requestedChroma, lower);
                lower = mid;
            }
        } else if (ascending) {
            lower = mid + 1;
        } else {
            upper = mid;
        }
    }
    return Hct::from(hue, requestedChroma, lower);
}

quint32 average(quint32 a, quint32 b)
{
    // Averages one channel with halves rounded up: 0 and 255 give 128.
    const auto mix = [&](int shift) {
        const int x = int((a >> shift) & 255);
        const int y = int((b >> shift) & 255);
        return quint32(int(std::floor((x + y) / 2.0 + 0.5)) & 255) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

} // namespace

TonalPalette::TonalPalette(double hue, double chroma, Hct keyColor)
    : m_hue(hue)
    , m_chroma(chroma)
    , m_keyColor(keyColor)
{
}

TonalPalette TonalPalette::fromHct(const Hct& hct)
{
    return TonalPalette(hct.hue(), hct.chroma(), hct);
}

TonalPalette TonalPalette::fromHueAndChroma(double hue, double chroma)
{
    return TonalPalette(hue, chroma, findKeyColor(hue, chroma));
}

quint32 TonalPalette::tone(double tone) const
{
    // The yellow case below calls this method again for 98 and 100, so those two tones are cached
    // as well.
    auto it = m_cache.constFind(tone);
    if (it != m_cache.constEnd())
        return *it;
    // Yellows at tone 99 come out greenish; the mean of 98 and 100 reads cleaner.
    const quint32 argb = tone == 99 && Hct::isYellow(m_hue) ? average(this->tone(98), this->tone(100))
                                                             : Hct::from(m_hue, m_chroma, tone).argb();
    m_cache.insert(tone, argb);
    return argb;
}

} // namespace vantorel::color
