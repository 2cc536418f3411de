#pragma once

#include "app/platform/SerialChain.h"
#include "app/platform/StateSource.h"
#include "model/config/HotKeyAction.h"

#include <QObject>

#include <functional>
#include <optional>

namespace vantorel {

class DebugLogFile;
class HotKeyPlatform;

// What the five hot-key actions do; wired to the app controller and the window.
struct HotKeyHandlers final {
    std::function<void()> toggleCoreRunning;
    std::function<void()> toggleWindowVisibility;
    std::function<void()> cycleOutboundMode;
    std::function<void()> toggleSystemProxy;
    std::function<void()> toggleTun;
    // After each update: the actions whose keys the system refused (none: all taken).
    std::function<void(const QList<HotAction>&)> refused;
};

// A binding with a key and at least one modifier; a bare key is never registered.
bool isHotKeyBound(const HotKeyAction& binding);

// Registers the bound hot keys with the platform, all of them again whenever
// the list of bindings changes, one update after the other.
class HotKeyWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HotKeyWatcher)
public:
    HotKeyWatcher(HotKeyPlatform& platform, StateSource<QList<HotKeyAction>> bindings, HotKeyHandlers handlers,
        DebugLogFile* log = nullptr, QObject* parent = nullptr);
    ~HotKeyWatcher() override;

    QCoro::Task<> updateHotKeys(QList<HotKeyAction> bindings);
    void runHotKeyAction(HotAction action) const;

    const SerialChain& chain() const { return m_chain; }

private:
    void queueUpdate(const QList<HotKeyAction>& bindings);

    HotKeyPlatform& m_platform;
    HotKeyHandlers m_handlers;
    DebugLogFile* m_log;
    SerialChain m_chain;
    std::optional<QList<HotKeyAction>> m_last;
    Subscription m_subscription;
};

} // namespace vantorel
