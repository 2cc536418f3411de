#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// WebDAV backup settings. The password is a secret: it lives in the secure
// store, never in the stored configuration text nor in a text form.
struct DAVProps final {
    QString uri;
    QString user;
    QString password;
    QString fileName = QStringLiteral("backup.zip");

    friend bool operator==(const DAVProps&, const DAVProps&) = default;
    QString toString() const;

    // "uri", "user", "fileName": the password is left out.
    Json toJson() const;
    // "uri" and "user" are required; a "password" still found (older versions)
    // is taken, else the password is the empty text until the secure store fills it.
    static DAVProps fromJson(const Json& json);
};

inline size_t qHash(const DAVProps& r, size_t seed = 0)
{
    return hashRecord(seed, u"DAVProps", r.uri, r.user, r.password, r.fileName);
}

} // namespace vantorel
