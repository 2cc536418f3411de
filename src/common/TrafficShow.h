#pragma once

// A byte count ready for display: value and unit (B, KB, MB, GB, TB).

#include <QHashFunctions>
#include <QString>
#include <QStringBuilder>

namespace vantorel {

struct TrafficShow final {
    QString value;
    QString unit;

    // Value directly followed by unit: "1.5MB".
    QString show() const { return value + unit; }
    QString toString() const { return u"TrafficShow(value: " % value % u", unit: " % unit % u')'; }

    friend bool operator==(const TrafficShow&, const TrafficShow&) = default;
};

inline size_t qHash(const TrafficShow& t, size_t seed = 0)
{
    return qHashMulti(seed, QStringView(u"TrafficShow"), t.value, t.unit);
}

} // namespace vantorel
