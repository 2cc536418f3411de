/*
 * Converts the saved window geometry to text and JSON and back.
 */
#include "model/config/WindowProps.h"

namespace vantorel {

QString WindowProps::toString() const
{
    return RecordText(u"WindowProps")
        .field(u"width", width)
        .field(u"height", height)
        .field(u"top", top)
        .field(u"left", left)
        .finish();
}

Json WindowProps::toJson() const
{
    Json json = Json::object();
    json["width"] = vantorel::toJson(width);
    json["height"] = vantorel::toJson(height);
    json["top"] = vantorel::toJson(top);
    json["left"] = vantorel::toJson(left);
    return json;
}

WindowProps WindowProps::fromJson(const Json& json)
{
    const JsonFields in(json, "WindowProps");
    WindowProps p;
    in.read("width", p.width);
    in.read("height", p.height);
    in.read("top", p.top);
    // top and left are read independently, and each stays unset when its key is absent; zero is a
    // real position, not a sign of absence.
    in.read("left", p.left);
    return p;
}

} // namespace vantorel
