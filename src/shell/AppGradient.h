#pragma once

#include <QColor>
#include <QList>

namespace vantorel {

// The app's background behind every page: the seed colour laid at three
// opacities over the base (0xFF0B111D dark, white light), for the stops 0,
// 0.5 and 1 of a top-left to bottom-right gradient.
QList<QColor> appGradientColors(const QColor& seed, bool dark);

// The platform's text scale kept within 1.0 and 1.1.
double clampedTextScale(double platformFactor);

} // namespace vantorel
