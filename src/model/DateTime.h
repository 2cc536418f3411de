#pragma once

// A point in time with microsecond resolution and a flag telling UTC from local
// time. Equal when both the instant and the flag are equal.

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace vantorel {

class DateTime final {
public:
    constexpr DateTime() = default;
    static constexpr DateTime fromMicrosecondsSinceEpoch(qint64 us, bool utc = false) { return DateTime(us, utc); }
    static DateTime fromQDateTime(const QDateTime& value);
    static DateTime now();
    static DateTime nowUtc();
    // ISO 8601 as the app's stored forms write it: date, "T" or a blank, time with
    // an optional fraction (up to microseconds), and "Z" or an offset, which give a
    // UTC value; without them the text is local time. A bare date is midnight.
    static std::optional<DateTime> parse(QStringView text);

    constexpr qint64 microsecondsSinceEpoch() const { return m_us; }
    constexpr qint64 millisecondsSinceEpoch() const { return m_us >= 0 ? m_us / 1000 : -((-m_us + 999) / 1000); }
    constexpr bool isUtc() const { return m_utc; }
    DateTime toUtc() const { return DateTime(m_us, true); }
    DateTime toLocal() const { return DateTime(m_us, false); }
    // Millisecond precision, in UTC or local time by the flag.
    QDateTime toQDateTime() const;

    // 2024-01-01 09:05:01.042, then the microseconds when not zero, then Z for UTC.
    QString toString() const;
    // 2024-01-01T09:05:01.042, then the microseconds when not zero, then Z for UTC.
    QString toIso8601() const;

    friend constexpr bool operator==(const DateTime&, const DateTime&) = default;
    friend constexpr bool operator<(const DateTime& a, const DateTime& b) { return a.m_us < b.m_us; }
    friend size_t qHash(const DateTime& d, size_t seed = 0) { return qHashMulti(seed, d.m_us, d.m_utc); }

private:
    constexpr DateTime(qint64 us, bool utc)
        : m_us(us)
        , m_utc(utc)
    {
    }
    QString format(QChar separator) const;

    qint64 m_us = 0;
    bool m_utc = false;
};

} // namespace vantorel
