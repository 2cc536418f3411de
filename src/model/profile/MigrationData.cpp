/*
 * Builds the text form of a migration bundle from its configuration map and its lists of records.
 */
#include "model/profile/MigrationData.h"

namespace vantorel {

QString MigrationData::toString() const
{
    return RecordText(u"MigrationData")
        .field(u"configMap", configMap)
        .field(u"rules", rules)
        .field(u"scripts", scripts)
        .field(u"profiles", profiles)
        .field(u"links", links)
        .finish();
}

} // namespace vantorel
