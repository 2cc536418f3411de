/*
 * Passes shell requests on to three borrowed parts, each of which may be null; a request for a
 * missing part completes as a no-op, so callers need no checks. The bridge owns none of them, so
 * they must outlive it and its running tasks.
 */
#include "app/wiring/ShellBridge.h"

#include "app/DesktopWindow.h"
#include "app/platform/SystemDnsManager.h"
#include "app/platform/TrayController.h"

#include <QGuiApplication>
#include <QPalette>

namespace vantorel {

ShellBridge::ShellBridge(DesktopWindow* window, SystemDnsManager* dns, TrayController* tray)
    : m_window(window)
    , m_dns(dns)
    , m_tray(tray)
{
}

QCoro::Task<> ShellBridge::setSystemDns(bool restore)
{
    // No DNS manager where the system tools are missing.
    if (!m_dns)
        co_return;
    QCoro::Task<> changing = m_dns->setSystemDns(restore);
    co_await changing;
}

void ShellBridge::runPublicIpCheck()
{
    // Calling an empty function object would throw, so nothing happens until a check is installed.
    if (m_publicIpCheck)
        m_publicIpCheck();
}

QCoro::Task<> ShellBridge::updateTray()
{
    if (!m_tray)
        co_return;
    QCoro::Task<> updating = m_tray->updateTray();
    co_await updating;
}

void ShellBridge::updateTrayTitle(bool show, const Traffic& traffic)
{
    if (m_tray)
        m_tray->updateTrayTitle(show, traffic);
}

QCoro::Task<> ShellBridge::toggleWindowVisibility()
{
    if (m_window)
        m_window->toggleWindowVisibility();
    co_return;
}

Brightness ShellBridge::platformBrightness() const
{
    // Lightness runs from 0 to 255: a window background of 128 counts as light, 127 as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() >= 128 ? Brightness::light : Brightness::dark;
}

} // namespace vantorel
