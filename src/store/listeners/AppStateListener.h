#pragma once

// Carries app-wide changes onwards: the debounced save of the configuration,
// group reloads, the public-IP check, the system DNS and the system's
// brightness. Owned by the app's root for the whole run; its reactions end
// with it.

#include "store/listeners/ListenerOptions.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QObject>

#include <optional>
#include <vector>

namespace vantorel {

class AppController;
class Debouncer;
class ListenerSelectors;
class ShellActions;

class AppStateListener final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppStateListener)

public:
    // shell may be null: no public-IP check and no DNS changes then.
    AppStateListener(AppController& controller, ListenerSelectors& selectors, ShellActions* shell,
        ListenerOptions options = {}, QObject* parent = nullptr);
    ~AppStateListener() override;

    // The platform reports a new brightness: taken over after the next frame,
    // once the app is initialised.
    void onSystemBrightnessChanged();

    // Whether the fallback DNS server was added in this run and not yet taken back.
    bool systemDnsAdded() const { return m_dnsAdded; }
    bool isChangingSystemDns() const { return m_dnsBusy; }

Q_SIGNALS:
    // A run of DNS changes has ended with nothing left to do.
    void systemDnsIdle();

private:
    Debouncer& debouncer() const;
    void requestSystemDns(bool restore);
    QCoro::Task<> runSystemDnsChanges();

    AppController& m_controller;
    ShellActions* m_shell;
    ListenerOptions m_options;
    std::vector<Subscription> m_subscriptions;
    std::optional<bool> m_pendingDns;
    bool m_dnsBusy = false;
    bool m_dnsAdded = false;
};

} // namespace vantorel
