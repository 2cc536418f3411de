#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// The argument of initClash. The key is a secret: its text form masks it.
struct InitParams final {
    QString homeDir;
    // The operating system's major version.
    qint64 version = 0;
    // The configuration-file key as 64 lower-case hexadecimal digits; never stored.
    QString key;

    friend bool operator==(const InitParams&, const InitParams&) = default;
    QString toString() const;

    // "home-dir", "version", "key".
    Json toJson() const;
};

inline size_t qHash(const InitParams& r, size_t seed = 0)
{
    return hashRecord(seed, u"InitParams", r.homeDir, r.version, r.key);
}

} // namespace vantorel
