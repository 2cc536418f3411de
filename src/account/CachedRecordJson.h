#pragma once

// Reading and writing the members of the account records the app caches
// (user data, panel configuration): absent members are left out, never null.

#include "account/AccountRecordError.h"
#include "common/Json.h"

#include <QString>

#include <optional>
#include <type_traits>

namespace vantorel::cachedrecord {

// Absent or null: none. Another kind than text throws AccountRecordError with
// wrongKind, whose %1 is the key.
std::optional<QString> textMember(const Json& json, const char* key, const QString& wrongKind);

// Absent: the key is left out.
template <class T> void put(Json& json, const char* key, const std::optional<T>& value)
{
    if (!value)
        return;
    if constexpr (std::is_same_v<T, QString>)
        json[key] = value->toStdString();
    else
        json[key] = *value;
}

} // namespace vantorel::cachedrecord
