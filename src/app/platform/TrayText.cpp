/*
 * Shortens byte counts for the tray by dividing by 1024 until a unit fits, then rounding just
 * once.
 */
#include "app/platform/TrayText.h"

#include <QStringBuilder>

#include <array>
#include <cmath>

namespace vantorel {

QString wholeTrafficText(double bytes)
{
    static const std::array<const char16_t*, 5> units = { u"B", u"KB", u"MB", u"GB", u"TB" };
    double value = bytes;
    std::size_t unit = 0;
    // 1048575 stops at 1023.999 KB and so prints as 1024 KB, not 1 MB.
    while (value >= 1024 && unit < units.size() - 1) {
        value /= 1024;
        ++unit;
    }
    return QString::number(std::llround(value)) % u' ' % QString::fromUtf16(units[unit]);
}

QString trayTrafficText(const Traffic& traffic)
{
    return wholeTrafficText(traffic.up.toDouble()) % u"/s \n " % wholeTrafficText(traffic.down.toDouble()) % u"/s";
}

} // namespace vantorel
