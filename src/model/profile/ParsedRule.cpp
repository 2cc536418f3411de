/*
 * Builds the text form of a parsed rule, passing optional parts on as they are, set or not.
 */
#include "model/profile/ParsedRule.h"

namespace vantorel {

QString ParsedRule::toString() const
{
    return RecordText(u"ParsedRule")
        .field(u"ruleAction", ruleAction)
        .field(u"content", content)
        .field(u"ruleTarget", ruleTarget)
        .field(u"ruleProvider", ruleProvider)
        .field(u"subRule", subRule)
        .field(u"noResolve", noResolve)
        .field(u"src", src)
        .finish();
}

} // namespace vantorel
