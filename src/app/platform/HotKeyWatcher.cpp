/*
 * Keeps the platform's hot keys in step with a list of bindings. The constructor subscribes to the
 * source, each changed list is queued on a serial chain, and the queued update drops all keys
 * before registering the bound ones anew. A key press comes back through runHotKeyAction to the
 * handler of its action.
 */
#include "app/platform/HotKeyWatcher.h"

#include "app/platform/HotKeyPlatform.h"
#include "common/DebugLogFile.h"

#include <QPointer>
#include <QUuid>

#include <vector>

namespace vantorel {

bool isHotKeyBound(const HotKeyAction& binding)
{
    return binding.key.has_value() && !binding.modifiers.isEmpty();
}

HotKeyWatcher::HotKeyWatcher(HotKeyPlatform& platform, StateSource<QList<HotKeyAction>> bindings,
    HotKeyHandlers handlers, DebugLogFile* log, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_handlers(std::move(handlers))
    , m_log(log)
    , m_chain([this](const QString& error) {
        (m_log ? *m_log : DebugLogFile::instance()).logError(QStringLiteral("[hotkey] update hotkeys failed"), error);
    })
{
    // The subscription is the last member, so it is destroyed before m_chain and m_last, which its
    // callback uses.
    m_subscription
        = bindings([this](const QList<HotKeyAction>&, const QList<HotKeyAction>& next) { queueUpdate(next); }, true);
}

HotKeyWatcher::~HotKeyWatcher() = default;

void HotKeyWatcher::queueUpdate(const QList<HotKeyAction>& bindings)
{
    // Compares with the last list queued, not the last one registered, so sending the same list
    // again does not retry a refused key.
    if (m_last && *m_last == bindings)
        return;
    m_last = bindings;
    // The queued step can run after the watcher is gone; the pointer is then null and the update
    // is skipped.
    QPointer<HotKeyWatcher> self(this);
    m_chain.append([self, bindings]() -> QCoro::Task<> {
        if (self)
            co_await self->updateHotKeys(bindings);
    });
}

QCoro::Task<> HotKeyWatcher::updateHotKeys(QList<HotKeyAction> bindings)
{
    // Old keys go first, so that a key moved from one action to another is free when it is
    // registered again.
    co_await m_platform.unregisterAll();
    std::vector<QCoro::Task<>> registrations;
    QList<HotAction> actions;
    for (const HotKeyAction& binding : bindings) {
        if (!isHotKeyBound(binding))
            continue;
        PlatformHotKey hotKey;
        hotKey.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
        hotKey.usage = *binding.key;
        for (KeyboardModifier modifier : binding.modifiers)
            hotKey.modifiers.append(modifier);
        const HotAction action = binding.action;
        // Grows in step with registrations, so one index serves both. If start and tun are bound
        // and view is not, tun has index 1 in each list.
        actions.append(action);
        QPointer<HotKeyWatcher> self(this);
        registrations.push_back(m_platform.registerHotKey(std::move(hotKey), [self, action] {
            if (self)
                self->runHotKeyAction(action);
        }));
    }
    QPointer<HotKeyWatcher> self(this);
    std::exception_ptr failure;
    QList<HotAction> refused;
    for (size_t i = 0; i < registrations.size(); ++i) {
        try {
            // Each registration is awaited even after a failure, so one refused key does not hide
            // the others; the first exception is kept and rethrown at the end.
            co_await registrations[i];
        } catch (...) {
            refused.append(actions.at(qsizetype(i)));
            if (!failure)
                failure = std::current_exception();
        }
    }
    // A binding shown that never fires must be told, not only logged.
    if (self && self->m_handlers.refused)
        self->m_handlers.refused(refused);
    if (failure)
        std::rethrow_exception(failure);
}

void HotKeyWatcher::runHotKeyAction(HotAction action) const
{
    const std::function<void()>* handler = nullptr;
    switch (action) {
    case HotAction::start:
        handler = &m_handlers.toggleCoreRunning;
        break;
    case HotAction::view:
        handler = &m_handlers.toggleWindowVisibility;
        break;
    case HotAction::mode:
        handler = &m_handlers.cycleOutboundMode;
        break;
    case HotAction::proxy:
        handler = &m_handlers.toggleSystemProxy;
        break;
    case HotAction::tun:
        handler = &m_handlers.toggleTun;
        break;
    }
    if (handler && *handler)
        (*handler)();
}

} // namespace vantorel
