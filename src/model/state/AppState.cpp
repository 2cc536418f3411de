/*
 * Gives the runtime state its text form and its hash. Most members go straight into the shared
 * record helpers, but the three capped lists take a detour through cappedText and cappedHash. Both
 * functions name the members one by one, so a new member must be added to each.
 */
#include "model/state/AppState.h"

namespace vantorel {

namespace {
// Capped lists are equal only to themselves and expose no identity, so they all
// hash alike: that agrees with their equality.
template <class T> size_t cappedHash(const CappedList<T>&)
{
    // Two states that differ only in these lists hash the same, and operator== has to tell them
    // apart.
    return 0xC0FFEEu;
}

template <class T> QString cappedText(const CappedList<T>& list)
{
    // Puts the limit before the items: for traffics, limited to 30, the text begins
    // "CappedList(maxLength: 30, items: ".
    return u"CappedList(maxLength: " % QString::number(list.maxLength()) % u", items: " % toText(list.items()) % u')';
}
} // namespace

QString AppState::toString() const
{
    return RecordText(u"AppState")
        .field(u"isInit", isInit)
        .field(u"backBlock", backBlock)
        .field(u"pageLabel", pageLabel)
        .field(u"packages", packages)
        .field(u"sortNum", sortNum)
        .field(u"viewSize", viewSize)
        .field(u"sideWidth", sideWidth)
        .field(u"delayMap", delayMap)
        .field(u"groups", groups)
        .field(u"checkIpNum", checkIpNum)
        .field(u"brightness", brightness)
        .field(u"runTime", runTime)
        .field(u"providers", providers)
        .field(u"localIp", localIp)
        .raw(u"requests", cappedText(requests))
        .field(u"version", version)
        .raw(u"logs", cappedText(logs))
        .raw(u"traffics", cappedText(traffics))
        .field(u"totalTraffic", totalTraffic)
        .field(u"realTunEnable", realTunEnable)
        .field(u"loading", loading)
        .field(u"systemUiOverlayStyle", systemUiOverlayStyle)
        .field(u"coreStatus", coreStatus)
        .finish();
}

size_t qHash(const AppState& r, size_t seed)
{
    // Adding a request, log or traffic sample leaves this hash unchanged, because those lists
    // contribute a constant.
    return hashRecord(seed, u"AppState", r.isInit, r.backBlock, r.pageLabel, r.packages, r.sortNum, r.viewSize,
                      r.sideWidth, r.delayMap, r.groups, r.checkIpNum, r.brightness, r.runTime, r.providers,
                      r.localIp, cappedHash(r.requests), r.version, cappedHash(r.logs), cappedHash(r.traffics),
                      r.totalTraffic, r.realTunEnable, r.loading, r.systemUiOverlayStyle, r.coreStatus);
}

} // namespace vantorel
