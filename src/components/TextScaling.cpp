/*
 * Stateless text-scale arithmetic, apart from the system factor, which is computed once and kept.
 */
#include "components/TextScaling.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace vantorel::textscale {

double effective(const TextScale& setting, double systemFactor)
{
    // The clamp covers both sources: a setting of 2.0 ends as 1.4.
    const double s = setting.enable ? double(setting.scale) : systemFactor;
    return std::clamp(s, kMin, kMax);
}

double scaleSize(double size, double scale)
{
    return size * ((scale - 1) * 0.5 + 1);
}

double shrinkByTextScale(double size, double scale)
{
    return size * std::min(1.0, (scale - 1) * 0.5 + 1);
}

double adjustedTopPadding(double top, double windowHeight)
{
    // In a window 800 high the limit is 240: 240 stays, 300 becomes 20.
    return top > windowHeight * 0.3 ? 20.0 : top;
}

double systemFactor()
{
    static const double factor = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a screen, 1.0 is kept for the whole process, so the application object must
        // exist before the first call.
        return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
    }();
    return factor;
}

QColor colorAt80Percent(QColor color)
{
    color.setAlpha(204);
    return color;
}

} // namespace vantorel::textscale
