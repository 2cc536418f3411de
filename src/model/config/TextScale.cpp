/*
 * Converts the text size setting to text and JSON and back. fromJson fills a default TextScale, so
 * an object without "scale" keeps 1.0.
 */
#include "model/config/TextScale.h"

namespace vantorel {

QString TextScale::toString() const
{
    return RecordText(u"TextScale").field(u"enable", enable).field(u"scale", scale).finish();
}

Json TextScale::toJson() const
{
    Json json = Json::object();
    json["enable"] = vantorel::toJson(enable);
    json["scale"] = vantorel::toJson(scale);
    return json;
}

TextScale TextScale::fromJson(const Json& json)
{
    const JsonFields in(json, "TextScale");
    TextScale t;
    in.read("enable", t.enable);
    in.read("scale", t.scale);
    return t;
}

} // namespace vantorel
