#pragma once

#include "store/listeners/ShellActions.h"

#include <functional>

namespace vantorel {

class DesktopWindow;
class SystemDnsManager;
class TrayController;

// The desktop shell as the state layer's listeners see it: the tray, the
// system DNS and the window. Every part may be missing on this platform.
class ShellBridge final : public ShellActions {
public:
    ShellBridge(DesktopWindow* window, SystemDnsManager* dns, TrayController* tray);

    // The dashboard's public-IP check, installed once its detector exists.
    void setPublicIpCheck(std::function<void()> check) { m_publicIpCheck = std::move(check); }

    bool hasDesktopWindow() const override { return m_window != nullptr; }
    QCoro::Task<> setSystemDns(bool restore) override;
    void runPublicIpCheck() override;
    QCoro::Task<> updateTray() override;
    void updateTrayTitle(bool show, const Traffic& traffic) override;
    QCoro::Task<> toggleWindowVisibility() override;
    Brightness platformBrightness() const override;

private:
    DesktopWindow* m_window;
    SystemDnsManager* m_dns;
    TrayController* m_tray;
    std::function<void()> m_publicIpCheck;
};

} // namespace vantorel
