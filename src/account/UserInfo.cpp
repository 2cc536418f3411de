/*
 * Converts the cached account data between JSON and UserInfo. Texts are read strictly and throw on
 * another kind, while the two numeric members are read leniently and fall back to none. Both
 * directions use the same key spellings, so a key changed in only one of them would lose its value
 * on the next save and load.
 */
#include "account/UserInfo.h"

#include "account/AccountRecordError.h"
#include "account/CachedRecordJson.h"
#include "common/JsonNumber.h"

namespace vantorel {

namespace {

using cachedrecord::put;

std::optional<QString> textMember(const Json& json, const char* key)
{
    return cachedrecord::textMember(json, key, QStringLiteral("User data member \"%1\" is not a text"));
}

std::optional<qint64> integerMember(const Json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end())
        return std::nullopt;
    if (it->is_number())
        return json::wholeNumberOf(*it);
    if (it->is_string()) {
        bool ok = false;
        // " 30 " gives 30; "30.5" or an empty text fails the parse and reads as none instead of
        // throwing.
        const qint64 value = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

std::optional<double> realMember(const Json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end())
        return std::nullopt;
    if (it->is_number())
        return it->get<double>();
    // Same fallback as for integers, but "12.5" is accepted here.
    if (it->is_string()) {
        bool ok = false;
        const double value = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

} // namespace

UserInfo UserInfo::fromJson(const Json& json)
{
    // Checked first, since the member lookups below expect an object.
    if (!json.is_object())
        throw AccountRecordError(QStringLiteral("User data is not a JSON object"));
    // A throw from a text member abandons the whole record, so callers never get a partly filled
    // one.
    UserInfo info;
    info.uuid = textMember(json, "uuid");
    info.email = textMember(json, "email");
    info.appname = textMember(json, "appname");
    info.planName = textMember(json, "planName");
    info.days = integerMember(json, "days");
    info.code = textMember(json, "code");
    info.token = textMember(json, "token");
    info.expired = textMember(json, "expired");
    info.useTf = textMember(json, "useTf");
    info.transfer_enable = textMember(json, "transfer_enable");
    info.residue = textMember(json, "residue");
    info.tfPercentage = realMember(json, "tfPercentage");
    info.configsNodes = textMember(json, "configsNodes");
    info.clash = textMember(json, "clash");
    return info;
}

Json UserInfo::toJson() const
{
    // Starts as an object so that a record without any member is written as {}; a null value would
    // be refused by fromJson.
    Json json = Json::object();
    put(json, "uuid", uuid);
    put(json, "email", email);
    put(json, "appname", appname);
    put(json, "planName", planName);
    put(json, "days", days);
    put(json, "code", code);
    put(json, "token", token);
    put(json, "expired", expired);
    put(json, "useTf", useTf);
    put(json, "transfer_enable", transfer_enable);
    put(json, "residue", residue);
    put(json, "tfPercentage", tfPercentage);
    put(json, "configsNodes", configsNodes);
    put(json, "clash", clash);
    return json;
}

} // namespace vantorel
