#include "model/view/DonutChartData.h"

#include "model/RecordText.h"

namespace vantorel {

QString DonutChartData::toString() const
{
    return QStringLiteral("DonutChartData{_value: ") + realText(_value) + u'}';
}

size_t qHash(const DonutChartData& r, size_t seed)
{
    // 0.0 and -0.0 are equal, so they must hash alike.
    const double value = r._value == 0.0 ? 0.0 : r._value;
    return ::qHash(value, seed) ^ ::qHash(r.color, seed);
}

} // namespace vantorel
