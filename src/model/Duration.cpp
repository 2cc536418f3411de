#include "model/Duration.h"

#include <QStringBuilder>

namespace vantorel {

QString Duration::toString() const
{
    // Work on the magnitude in unsigned arithmetic so the most negative value prints too.
    const bool negative = microseconds < 0;
    const quint64 us = negative ? quint64(0) - quint64(microseconds) : quint64(microseconds);
    const quint64 hours = us / 3600000000ULL;
    const quint64 minutes = us / 60000000ULL % 60;
    const quint64 seconds = us / 1000000ULL % 60;
    const quint64 fraction = us % 1000000ULL;
    return (negative ? QStringLiteral("-") : QString()) % QString::number(hours) % u':'
        % QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) % u':'
        % QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0')) % u'.'
        % QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0'));
}

} // namespace vantorel
