/*
 * Declares a palette that maps tones to ARGB values for a fixed hue and chroma, built only through
 * its two factories.
 */
#pragma once

#include "components/color/Hct.h"

#include <QHash>

namespace vantorel::color {

// The colours of one hue and chroma at every tone.
class TonalPalette final {
public:
    static TonalPalette fromHct(const Hct& hct);
    static TonalPalette fromHueAndChroma(double hue, double chroma);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    const Hct& keyColor() const { return m_keyColor; }

    quint32 tone(double tone) const;
    // Measured from the finished ARGB value, so its tone can differ slightly from the one asked
    // for.
    Hct hct(double tone) const { return Hct::fromArgb(this->tone(tone)); }

private:
    TonalPalette(double hue, double chroma, Hct keyColor);

    double m_hue;
    double m_chroma;
    Hct m_keyColor;
    // Filled by the const tone(), so even const calls write to the object.
    mutable QHash<double, quint32> m_cache;
};

} // namespace vantorel::color
