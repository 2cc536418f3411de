#pragma once

// Reading of the parts of the stored configuration that fall back to their
// default when unreadable: the guard covers only what lies inside the part.

#include "common/Json.h"

namespace vantorel {

// json: the value at the part's key, or nullptr when absent or null.
// Absent gives fallback; a value that is not an object throws JsonError (the
// enclosing reader fails); any error inside the object gives fallback.
template <class R> R guardedRead(const Json* json, const char* record, const R& fallback = R {})
{
    if (!json || json->is_null())
        return fallback;
    if (!json->is_object())
        throw JsonError(u"expected object, got " % QLatin1String(json->type_name()), QString::fromLatin1(record));
    try {
        return R::fromJson(*json);
    } catch (const JsonError&) {
        return fallback;
    }
}

// A guarded part read at key of the enclosing record; the wrong kind is placed there.
template <class R>
R guardedField(const JsonFields& in, const char* enclosing, std::string_view key, const R& fallback = R {})
{
    try {
        return guardedRead<R>(in.find(key), "", fallback);
    } catch (const JsonError& error) {
        throw JsonError(error.reason(), QString::fromLatin1(enclosing),
            QString::fromUtf8(key.data(), qsizetype(key.size())));
    }
}

} // namespace vantorel
