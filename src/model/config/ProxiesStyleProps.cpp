/*
 * Converts the display choices of the proxies page to text and JSON and back. The JSON is a flat
 * object with one key for each member, and fromJson looks up the same keys.
 */
#include "model/config/ProxiesStyleProps.h"

namespace vantorel {

QString ProxiesStyleProps::toString() const
{
    return RecordText(u"ProxiesStyleProps")
        .field(u"type", type)
        .field(u"sortType", sortType)
        .field(u"layout", layout)
        .field(u"iconStyle", iconStyle)
        .field(u"cardType", cardType)
        .finish();
}

Json ProxiesStyleProps::toJson() const
{
    Json json = Json::object();
    json["type"] = vantorel::toJson(type);
    json["sortType"] = vantorel::toJson(sortType);
    json["layout"] = vantorel::toJson(layout);
    json["iconStyle"] = vantorel::toJson(iconStyle);
    json["cardType"] = vantorel::toJson(cardType);
    return json;
}

ProxiesStyleProps ProxiesStyleProps::fromJson(const Json& json)
{
    const JsonFields in(json, "ProxiesStyleProps");
    // Starts from the defaults in the struct, so an empty object reads as tab, none, standard,
    // standard and expand.
    ProxiesStyleProps p;
    in.read("type", p.type);
    in.read("sortType", p.sortType);
    in.read("layout", p.layout);
    in.read("iconStyle", p.iconStyle);
    in.read("cardType", p.cardType);
    return p;
}

} // namespace vantorel
