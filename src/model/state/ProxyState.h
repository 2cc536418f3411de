#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// What the system proxy is set from.
struct ProxyState final {
    bool isStart = false;
    bool systemProxy = false;
    // Host patterns that bypass the system proxy (the name is spelled so).
    QList<QString> bassDomain;
    qint64 port = 0;

    friend bool operator==(const ProxyState&, const ProxyState&) = default;
    QString toString() const;
};

inline size_t qHash(const ProxyState& r, size_t seed = 0)
{
    return hashRecord(seed, u"ProxyState", r.isStart, r.systemProxy, r.bassDomain, r.port);
}

} // namespace vantorel
