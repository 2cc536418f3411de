/*
 * Renders the address and country code of a public-IP check as text.
 */
#include "model/state/IpInfo.h"

namespace vantorel {

QString IpInfo::toString() const
{
    return RecordText(u"IpInfo")
        .field(u"ip", ip)
        .field(u"countryCode", countryCode)
        .finish();
}

} // namespace vantorel
