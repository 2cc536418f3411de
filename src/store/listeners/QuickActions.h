#pragma once

// The five quick actions that the global hot keys and the tray call. Each
// flips or cycles one setting or state; the listeners carry the change on.

#include "model/Enums.h"

namespace vantorel {

class AppController;
class ShellActions;

class QuickActions final {
public:
    // shell may be null: the window action does nothing then.
    explicit QuickActions(AppController& controller, ShellActions* shell = nullptr);

    void toggleTun();
    void toggleSystemProxy();
    // rule, global, direct, then rule again.
    void cycleOutboundMode();
    // Stops a running session, starts a stopped one.
    void toggleCoreRunning();
    void toggleWindowVisibility();

    // The quick action bound to a hot action.
    void runHotKeyAction(HotAction action);

    static Mode nextOutboundMode(Mode mode);

private:
    AppController& m_controller;
    ShellActions* m_shell;
};

} // namespace vantorel
