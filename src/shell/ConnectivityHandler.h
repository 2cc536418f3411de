#pragma once

// What the root view does with each report of its connectivity listener:
// logs it; once start-up has finished, refreshes the local address and, when
// the VPN presence did not change, checks the public IP.

#include "common/Clock.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace vantorel {

class ConnectivityHandler final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConnectivityHandler)

public:
    struct Hooks {
        std::function<bool()> startupDone;
        std::function<void(const QString&)> log;
        std::function<void(std::optional<QString>)> setLocalIp;
        std::function<QString()> findLocalIp;
        std::function<void()> triggerIpCheck;
    };
    static constexpr int kLocalIpDelayMs = 300;

    explicit ConnectivityHandler(Hooks hooks, Clock& clock = Clock::steady(), QObject* parent = nullptr);

    void onConnectivityChanged(const QStringList& kinds);
    // None at once, the address a moment later.
    void refreshLocalIp();

private:
    Hooks m_hooks;
    Clock& m_clock;
    // Each refresh reads the address once, however many come in between.
    std::list<std::unique_ptr<Clock::Alarm>> m_lookups;
    bool m_lastVpnPresent = false;
};

} // namespace vantorel
