/*
 * Maps icon names to single characters of the icon font through a hash built on the first call and
 * shared by later ones.
 */
#include "components/IconGlyphs.h"

#include <QHash>

namespace vantorel {

QString iconGlyph(QString name)
{
    static const QHash<QString, char16_t> glyphs = {
        { QStringLiteral("power_settings_new"), 0xe8ac },
        { QStringLiteral("all_inclusive"), 0xeb3d },
        { QStringLiteral("keyboard_control"), 0xe5d3 },
        { QStringLiteral("more_horiz"), 0xe5d3 },
        { QStringLiteral("space_dashboard"), 0xe66b },
        { QStringLiteral("article"), 0xef42 },
        { QStringLiteral("folder"), 0xe2c7 },
        { QStringLiteral("view_timeline"), 0xeb85 },
        { QStringLiteral("ballot"), 0xe172 },
        { QStringLiteral("storage"), 0xe1db },
        { QStringLiteral("adb"), 0xe60e },
    };
    // The suffix is nine characters long: "folder_outlined" becomes "folder" and gives 0xe2c7.
    if (name.endsWith(u"_outlined"))
        name.chop(9);
    // The codes listed fit in one UTF-16 unit, so a single QChar holds each.
    const auto found = glyphs.constFind(name);
    return found == glyphs.cend() ? QString() : QString(QChar(found.value()));
}

} // namespace vantorel
