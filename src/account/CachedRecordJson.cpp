/*
 * Reads an optional text member of a cached record, keeping an absent value apart from one of the
 * wrong kind, which throws.
 */
#include "account/CachedRecordJson.h"

namespace vantorel::cachedrecord {

std::optional<QString> textMember(const Json& json, const char* key, const QString& wrongKind)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw AccountRecordError(wrongKind.arg(QLatin1String(key)));
    return QString::fromStdString(it->get<std::string>());
}

} // namespace vantorel::cachedrecord
