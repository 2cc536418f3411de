/*
 * Wraps one microsecond count: the factories multiply into it, the getters divide out of it, and
 * comparison and hash use it directly.
 */
#pragma once

// A signed length of time in microseconds.

#include <QHashFunctions>
#include <QString>

#include <compare>

namespace vantorel {

struct Duration final {
    qint64 microseconds = 0;

    static constexpr Duration fromMicroseconds(qint64 us) { return Duration { us }; }
    static constexpr Duration fromMilliseconds(qint64 ms) { return Duration { ms * 1000 }; }
    static constexpr Duration fromSeconds(qint64 s) { return Duration { s * 1000000 }; }
    static constexpr Duration fromMinutes(qint64 m) { return Duration { m * 60000000 }; }
    // The caller keeps the product within qint64, which ends at about 2.56 billion hours.
    static constexpr Duration fromHours(qint64 h) { return Duration { h * 3600000000LL }; }

    // Division drops the remainder towards zero, so -1500 microseconds give -1 millisecond and 999
    // give 0.
    constexpr qint64 inMilliseconds() const { return microseconds / 1000; }
    constexpr qint64 inSeconds() const { return microseconds / 1000000; }
    constexpr qint64 inMinutes() const { return microseconds / 60000000; }

    // Hours, then two-digit minutes and seconds, and six digits of microseconds: 0:00:03.000000.
    QString toString() const;

    friend constexpr auto operator<=>(const Duration&, const Duration&) = default;
    friend size_t qHash(const Duration& d, size_t seed = 0) { return ::qHash(d.microseconds, seed); }
};

} // namespace vantorel
