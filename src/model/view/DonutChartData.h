#pragma once

#include <QHashFunctions>
#include <QString>

namespace vantorel {

// One sector of the dashboard's traffic donut. Its members are hand-made: the
// size compares as a plain number (so NaN differs from everything but the same
// object) and the text leaves the colour out.
struct DonutChartData final {
    double _value = 0.0;
    // 32-bit ARGB.
    quint32 color = 0;

    friend bool operator==(const DonutChartData& a, const DonutChartData& b)
    {
        return &a == &b || (a._value == b._value && a.color == b.color);
    }
    QString toString() const;
};

size_t qHash(const DonutChartData& r, size_t seed = 0);

} // namespace vantorel
