/*
 * Turns a hot-key binding into text and JSON and reads it back from the same three keys.
 */
#include "model/config/HotKeyAction.h"

namespace vantorel {

QString HotKeyAction::toString() const
{
    return RecordText(u"HotKeyAction").field(u"action", action).field(u"key", key).field(u"modifiers", modifiers).finish();
}

Json HotKeyAction::toJson() const
{
    Json json = Json::object();
    json["action"] = vantorel::toJson(action);
    json["key"] = vantorel::toJson(key);
    json["modifiers"] = vantorel::toJson(modifiers);
    return json;
}

HotKeyAction HotKeyAction::fromJson(const Json& json)
{
    const JsonFields in(json, "HotKeyAction");
    HotKeyAction h;
    // Read with require, so a binding without an action fails instead of passing as the default
    // HotAction::start.
    h.action = in.require<HotAction>("action");
    in.read("key", h.key);
    in.read("modifiers", h.modifiers);
    return h;
}

} // namespace vantorel
