#include "account/PanelAppConfig.h"

#include "account/AccountRecordError.h"

namespace vantorel {

namespace {

[[noreturn]] void wrongKind(const char* key)
{
    throw AccountRecordError(
        QStringLiteral("Panel configuration member \"%1\" has the wrong type").arg(QLatin1String(key)));
}

std::optional<QString> textMember(const Json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        wrongKind(key);
    return QString::fromStdString(it->get<std::string>());
}

std::optional<qint64> integerMember(const Json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number_integer())
        wrongKind(key);
    return it->get<qint64>();
}

template <class T> void put(Json& json, const char* key, const std::optional<T>& value)
{
    if (!value)
        return;
    if constexpr (std::is_same_v<T, QString>)
        json[key] = value->toStdString();
    else
        json[key] = *value;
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
    return panelType && panelType->startsWith(QLatin1String("sspanel"), Qt::CaseInsensitive);
}

} // namespace vantorel
