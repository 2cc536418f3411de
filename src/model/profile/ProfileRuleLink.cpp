/*
 * Builds the readable text of a rule link, its four fields in the order of declaration.
 */
#include "model/profile/ProfileRuleLink.h"

namespace vantorel {

QString ProfileRuleLink::toString() const
{
    return RecordText(u"ProfileRuleLink")
        .field(u"profileId", profileId)
        .field(u"ruleId", ruleId)
        .field(u"scene", scene)
        .field(u"order", order)
        .finish();
}

} // namespace vantorel
