/*
 * Computes the background gradient by blending the seed colour into a dark or white base, and
 * bounds the text scale.
 */
#include "shell/AppGradient.h"

#include <algorithm>

namespace vantorel {

namespace {

// Blends each channel linearly and returns an opaque colour; the alpha of top is ignored. At 0.25,
// a channel of 1 over 0 gives 0.25.
QColor over(const QColor& top, double alpha, const QColor& base)
{
    const auto mix = [alpha](double a, double b) { return a * alpha + b * (1 - alpha); };
    return QColor::fromRgbF(float(mix(top.redF(), base.redF())), float(mix(top.greenF(), base.greenF())),
        float(mix(top.blueF(), base.blueF())));
}

} // namespace

QList<QColor> appGradientColors(const QColor& seed, bool dark)
{
    if (dark) {
        const QColor base(0xFF0B111D);
        return { over(seed, 0.25, base), over(seed, 0.12, base), over(seed, 0.25, base) };
    }
    const QColor base(Qt::white);
    return { over(seed, 0.45, base), over(seed, 0.08, base), over(seed, 0.35, base) };
}

double clampedTextScale(double platformFactor)
{
    // Written as a negation so that NaN also gives 1.0, as zero and negative factors do.
    if (!(platformFactor > 0))
        return 1.0;
    return std::clamp(platformFactor, 1.0, 1.1);
}

} // namespace vantorel
