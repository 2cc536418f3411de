/*
 * Converts the appearance settings to text and JSON and back, and supplies the shared default. Two
 * defaults are in play: a plain ThemeProps has no primary colour, while defaultThemeProps() has
 * one.
 */
#include "model/config/ThemeProps.h"

#include "model/config/GuardedRead.h"

namespace vantorel {

QString ThemeProps::toString() const
{
    return RecordText(u"ThemeProps")
        .field(u"primaryColor", primaryColor)
        .field(u"primaryColors", primaryColors)
        .field(u"themeMode", themeMode)
        .field(u"schemeVariant", schemeVariant)
        .field(u"pureBlack", pureBlack)
        .field(u"textScale", textScale)
        .finish();
}

Json ThemeProps::toJson() const
{
    Json json = Json::object();
    json["primaryColor"] = vantorel::toJson(primaryColor);
    json["primaryColors"] = vantorel::toJson(primaryColors);
    json["themeMode"] = vantorel::toJson(themeMode);
    json["schemeVariant"] = vantorel::toJson(schemeVariant);
    json["pureBlack"] = vantorel::toJson(pureBlack);
    json["textScale"] = textScale.toJson();
    return json;
}

ThemeProps ThemeProps::fromJson(const Json& json)
{
    const JsonFields in(json, "ThemeProps");
    // Starts from the plain record, so an absent "primaryColor" stays unset rather than becoming
    // kPrimaryColor.
    ThemeProps t;
    in.read("primaryColor", t.primaryColor);
    in.read("primaryColors", t.primaryColors);
    in.read("themeMode", t.themeMode);
    in.read("schemeVariant", t.schemeVariant);
    in.read("pureBlack", t.pureBlack);
    in.read("textScale", t.textScale);
    return t;
}

ThemeProps ThemeProps::fromJsonOrDefault(const Json* json)
{
    // The fallback is passed explicitly because guardedRead would otherwise use ThemeProps{},
    // which has no primary colour.
    return guardedRead<ThemeProps>(json, "ThemeProps", defaultThemeProps());
}

const ThemeProps& defaultThemeProps()
{
    // A local static is initialised once, on the first call, even with several threads calling;
    // the returned reference stays valid until program exit.
    static const ThemeProps props = [] {
        ThemeProps p;
        p.primaryColor = themedefaults::kPrimaryColor;
        return p;
    }();
    return props;
}

} // namespace vantorel
