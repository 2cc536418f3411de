#pragma once

#include <QtGlobal>

namespace vantorel::color {

// A colour in the hue-chroma-tone space: CAM16 hue and chroma with the L* of
// CIE Lab as tone. Constructing from hue, chroma and tone finds the sRGB colour
// nearest to the request (chroma is reduced when the request lies outside sRGB).
class Hct final {
public:
    static Hct fromArgb(quint32 argb);
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    quint32 argb() const { return m_argb; }

    static bool isYellow(double hue) { return hue >= 105 && hue < 125; }

private:
    explicit Hct(quint32 argb);

    double m_hue = 0;
    double m_chroma = 0;
    double m_tone = 0;
    quint32 m_argb = 0xFF000000;
};

// Colour-space helpers shared by the palette code.
namespace space {
double linearized(int component);
double yFromLstar(double lstar);
double lstarFromY(double y);
double lstarFromArgb(quint32 argb);
void labFromArgb(quint32 argb, double lab[3]);
double sanitizeDegrees(double degrees);
// WCAG contrast ratio of two tones.
double ratioOfTones(double a, double b);
// A tone lighter (darker) than `tone` reaching `ratio`; -1 when none exists.
double lighterTone(double tone, double ratio);
double darkerTone(double tone, double ratio);
} // namespace space

} // namespace vantorel::color
