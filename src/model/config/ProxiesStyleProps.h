/*
 * Groups the display choices of the proxies page into one comparable and hashable value, complete
 * as soon as it is default-constructed.
 */
#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// Presentation of the proxies page.
struct ProxiesStyleProps final {
    ProxiesType type = ProxiesType::tab;
    ProxiesSortType sortType = ProxiesSortType::none;
    ProxiesLayout layout = ProxiesLayout::standard;
    ProxiesIconStyle iconStyle = ProxiesIconStyle::standard;
    ProxyCardType cardType = ProxyCardType::expand;

    friend bool operator==(const ProxiesStyleProps&, const ProxiesStyleProps&) = default;
    QString toString() const;

    Json toJson() const;
    static ProxiesStyleProps fromJson(const Json& json);
};

inline size_t qHash(const ProxiesStyleProps& r, size_t seed = 0)
{
    // Lists the members by hand, unlike the defaulted operator==; a new member belongs here, in
    // toString, toJson and fromJson too.
    return hashRecord(seed, u"ProxiesStyleProps", r.type, r.sortType, r.layout, r.iconStyle, r.cardType);
}

} // namespace vantorel
