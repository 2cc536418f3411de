#pragma once

#include "model/RecordSupport.h"
#include "model/config/Tun.h"

namespace vantorel {

// The settings pushed to a running core without a new setup (updateConfig).
struct UpdateParams final {
    Tun tun;
    qint64 mixedPort = 26800;
    bool allowLan = false;
    FindProcessMode findProcessMode = FindProcessMode::always;
    Mode mode = Mode::rule;
    LogLevel logLevel = LogLevel::error;
    bool ipv6 = false;
    bool tcpConcurrent = true;
    ExternalControllerStatus externalController = ExternalControllerStatus::close;
    bool unifiedDelay = true;

    friend bool operator==(const UpdateParams&, const UpdateParams&) = default;
    QString toString() const;

    // "tun", "mixed-port", "allow-lan", "find-process-mode", "mode", "log-level",
    // "ipv6", "tcp-concurrent", "external-controller", "unified-delay".
    Json toJson() const;
};

inline size_t qHash(const UpdateParams& r, size_t seed = 0)
{
    return hashRecord(seed, u"UpdateParams", r.tun, r.mixedPort, r.allowLan, r.findProcessMode, r.mode, r.logLevel,
        r.ipv6, r.tcpConcurrent, r.externalController, r.unifiedDelay);
}

} // namespace vantorel
