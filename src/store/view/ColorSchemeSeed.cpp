/*
 * Renders a seed as record text, its colour in uppercase hex; the default reads 0xFF2979FF.
 */
#include "store/view/ColorSchemeSeed.h"

namespace vantorel {

QString ColorSchemeSeed::toString() const
{
    return RecordText(u"ColorSchemeSeed")
        .raw(u"seed", QStringLiteral("0x") + QString::number(seed, 16).toUpper())
        .field(u"brightness", brightness)
        .field(u"variant", variant)
        .finish();
}

} // namespace vantorel
