/*
 * Turns a hot key or tray command into one change of state. The setting actions compute the new
 * value inside an update callback, from the value the provider holds at that moment, and return a
 * changed copy. Starting and stopping goes to the controller and the window action to the shell,
 * while runHotKeyAction only picks which action runs.
 */
#include "store/listeners/QuickActions.h"

#include "store/AppController.h"
#include "store/listeners/ShellActions.h"

namespace vantorel {

QuickActions::QuickActions(AppController& controller, ShellActions* shell)
    : m_controller(controller)
    , m_shell(shell)
{
}

Mode QuickActions::nextOutboundMode(Mode mode)
{
    switch (mode) {
    case Mode::rule:
        return Mode::global;
    case Mode::global:
        return Mode::direct;
    case Mode::direct:
        return Mode::rule;
    }
    // Reached only by a mode that no case names; it falls back to rule.
    return Mode::rule;
}

void QuickActions::toggleTun()
{
    // Only tun.enable differs in the copy; the other TUN options and the rest of the patch are
    // carried over.
    m_controller.container().patchClashConfigProvider.updateStateUnlessNull([](const ClashConfig& patch) {
        ClashConfig next = patch;
        next.tun.enable = !patch.tun.enable;
        return std::optional<ClashConfig>(std::move(next));
    });
}

void QuickActions::toggleSystemProxy()
{
    m_controller.container().networkSettingProvider.updateState([](const NetworkProps& network) {
        NetworkProps next = network;
        next.systemProxy = !network.systemProxy;
        return next;
    });
}

void QuickActions::cycleOutboundMode()
{
    m_controller.container().patchClashConfigProvider.updateStateUnlessNull([](const ClashConfig& patch) {
        ClashConfig next = patch;
        next.mode = nextOutboundMode(patch.mode);
        return std::optional<ClashConfig>(std::move(next));
    });
}

void QuickActions::toggleCoreRunning()
{
    m_controller.updateRunningStatus(!m_controller.readIsStart());
}

void QuickActions::toggleWindowVisibility()
{
    if (m_shell)
        m_shell->toggleWindowVisibility();
}

void QuickActions::runHotKeyAction(HotAction action)
{
    // There is no default branch: an action without a case does nothing.
    switch (action) {
    case HotAction::start:
        toggleCoreRunning();
        return;
    case HotAction::view:
        toggleWindowVisibility();
        return;
    case HotAction::mode:
        cycleOutboundMode();
        return;
    case HotAction::proxy:
        toggleSystemProxy();
        return;
    case HotAction::tun:
        toggleTun();
        return;
    }
}

} // namespace vantorel
