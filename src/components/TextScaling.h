#pragma once

#include "model/config/TextScale.h"

#include <QColor>
#include <QHash>

#include <optional>

namespace vantorel::textscale {

inline constexpr double kMin = 0.8;
inline constexpr double kMax = 1.4;

// The setting when switched on, else the system's factor; always in [0.8, 1.4].
double effective(const TextScale& setting, double systemFactor);
// size × ((s − 1) × 0.5 + 1): paddings and icons follow the text at half strength.
double scaleSize(double size, double scale);
// Like scaleSize, but never grows: small text shrinks paddings, large text keeps them.
double shrinkByTextScale(double size, double scale);
// A top inset above 30 % of the window height is a misreport; 20 takes its place.
double adjustedTopPadding(double top, double windowHeight);
// The operating system's text factor: the font DPI over the standard 96, read once.
double systemFactor();

// map[key], computing and storing it first when absent or none.
template <class K, class V, class F> V getOrPutCached(QHash<K, std::optional<V>>& map, const K& key, F&& compute)
{
    auto it = map.find(key);
    if (it == map.end() || !it->has_value())
        it = map.insert(key, std::optional<V>(compute()));
    return **it;
}

QColor colorAt80Percent(QColor color);

} // namespace vantorel::textscale
