/*
 * Prints one dialog field; a missing validator appears as the word null, since only a present one
 * can give text.
 */
#include "model/view/Field.h"

namespace vantorel {

QString Field::toString() const
{
    return RecordText(u"Field")
        .field(u"label", label)
        .field(u"value", value)
        .raw(u"validator", validator ? validator->toString() : QStringLiteral("null"))
        .finish();
}

} // namespace vantorel
