/*
 * Carries the panel configuration between JSON and a struct of optionals: fromJson checks the kind
 * of each member as it reads, and toJson writes the same keys back, so a stored record can be read
 * again. Both directions use the member's own name as its key.
 */
#include "account/PanelAppConfig.h"

#include "account/AccountRecordError.h"
#include "account/CachedRecordJson.h"

namespace vantorel {

namespace {

using cachedrecord::put;

QString wrongKindMessage()
{
    return QStringLiteral("Panel configuration member \"%1\" has the wrong type");
}

std::optional<QString> textMember(const Json& json, const char* key)
{
    return cachedrecord::textMember(json, key, wrongKindMessage());
}

// Absent and null both read as nothing. The number 1 is accepted, while 1.0, "1" and true throw,
// with the key named in the message.
std::optional<qint64> integerMember(const Json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number_integer())
        throw AccountRecordError(wrongKindMessage().arg(QLatin1String(key)));
    return it->get<qint64>();
}

} // namespace

PanelAppConfig PanelAppConfig::fromJson(const Json& json)
{
    if (!json.is_object())
        throw AccountRecordError(QStringLiteral("Panel configuration is not a JSON object"));
    PanelAppConfig config;
    config.isEmailVerify = integerMember(json, "isEmailVerify");
    config.isInviteForce = integerMember(json, "isInviteForce");
    config.appName = textMember(json, "appName");
    config.appDescription = textMember(json, "appDescription");
    config.appUrl = textMember(json, "appUrl");
    config.tggroup = textMember(json, "tggroup");
    config.website = textMember(json, "website");
    config.inviteUrl = textMember(json, "inviteUrl");
    config.chatLink = textMember(json, "chatLink");
    config.chatScript = textMember(json, "chatScript");
    config.currency_symbol = textMember(json, "currency_symbol");
    config.panelType = textMember(json, "panelType");
    return config;
}

Json PanelAppConfig::toJson() const
{
    // A key changed here must change in fromJson too, or the member is lost on the way back.
    Json json = Json::object();
    put(json, "isEmailVerify", isEmailVerify);
    put(json, "isInviteForce", isInviteForce);
    put(json, "appName", appName);
    put(json, "appDescription", appDescription);
    put(json, "appUrl", appUrl);
    put(json, "tggroup", tggroup);
    put(json, "website", website);
    put(json, "inviteUrl", inviteUrl);
    put(json, "chatLink", chatLink);
    put(json, "chatScript", chatScript);
    put(json, "currency_symbol", currency_symbol);
    put(json, "panelType", panelType);
    return json;
}

bool PanelAppConfig::countsWholeUnits() const
{
    // The prefix decides, in any case: "SSPanel-x" gives a divisor of 1, "my-sspanel" one of 100.
    // An absent panelType is tested first and also means hundredths.
    return panelType && panelType->startsWith(QLatin1String("sspanel"), Qt::CaseInsensitive);
}

} // namespace vantorel
