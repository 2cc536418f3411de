/*
 * Turns log entries into what a page shows and exports: a filter verdict, a colour and joined
 * text. The functions are free and keep no state. The filter's keywords and its search both work
 * on the same level name.
 */
#include "pages/main/monitors/LogEntries.h"

#include "common/EnumInfo.h"
#include "common/Formatting.h"

#include <QStringBuilder>

#include <algorithm>

namespace vantorel {

QString logLevelName(LogLevel level)
{
    return enumValueName(level);
}

bool logMatches(const Log& log, const QStringList& keywords, const QString& query)
{
    const QString level = logLevelName(log.logLevel);
    // Every keyword must equal the entry's one level, so two different keywords, such as info and
    // error, let no entry pass.
    for (const QString& keyword : keywords)
        if (keyword != level)
            return false;
    if (query.isEmpty())
        return true;
    // Lower-cased, not folded: the same matches as comparing lower-case texts.
    const QString q = query.toLower();
    return log.payload.toLower().contains(q) || level.contains(q);
}

QColor darkenColor(const QColor& colour, double amount)
{
    if (amount < 1)
        return colour;
    if (amount > 100)
        return QColor(Qt::black);
    const QColor hsl = colour.toHsl();
    // The default amount of 10 takes 0.1 off: 0xFFFFAB40 has lightness (255 + 64) / 510, about
    // 0.63, and comes out at about 0.53.
    const double lightness = std::clamp(hsl.lightnessF() - amount / 100.0, 0.0, 1.0);
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(lightness), hsl.alphaF()).toRgb();
}

QColor logLevelColour(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return QColor::fromRgba(0xFFBDBDBD);
    case LogLevel::info:
        return {};
    case LogLevel::warning:
        return darkenColor(QColor::fromRgba(0xFFFFAB40));
    case LogLevel::error:
        return QColor::fromRgba(0xFFFF5252);
    case LogLevel::silent:
        return QColor::fromRgba(0xFF616161);
    }
    // Reached only by a level without a case above; it gets no colour, like info.
    return {};
}

QString logsToText(const QList<Log>& logs)
{
    QStringList lines;
    lines.reserve(logs.size());
    for (const Log& log : logs)
        lines.append(log.toString());
    return lines.join(u'\n');
}

QString logExportFileName(const QDateTime& now)
{
    return u"Vantorel_" % formatDateStamp(now) % u".log";
}

} // namespace vantorel
