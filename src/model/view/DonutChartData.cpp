#include "model/view/DonutChartData.h"

#include "model/RecordText.h"

namespace vantorel {

QString DonutChartData::toString() const
{
    return QStringLiteral("DonutChartData{_value: ") + realText(_value) + u'}';
}

size_t qHash(const DonutChartData& r, size_t seed)
{
    return ::qHash(r._value, seed) ^ ::qHash(r.color, seed);
}

} // namespace vantorel
