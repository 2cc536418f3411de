#pragma once

// What the state layer's listeners and quick actions ask of the desktop shell.
// The shell implements it and hands it over at start-up, so the state layer
// never includes the layer above it.

#include "model/protocol/Traffic.h"
#include "model/state/Brightness.h"

#include <QCoroTask>

namespace vantorel {

class ShellActions {
public:
    virtual ~ShellActions() = default;

    // Whether the desktop window helper exists (desktop platforms).
    virtual bool hasDesktopWindow() const = 0;
    // restore false: add the fallback server to the active service's DNS;
    // true: put back the list read before that.
    virtual QCoro::Task<> setSystemDns(bool restore) = 0;
    // The public-IP check of the network-detection card.
    virtual void runPublicIpCheck() = 0;
    // Rebuilds the tray icon, tool tip and menu from the tray state; may throw.
    virtual QCoro::Task<> updateTray() = 0;
    // The speeds as the title when show is on, else the empty title.
    virtual void updateTrayTitle(bool show, const Traffic& traffic) = 0;
    // Shows and focuses a hidden or minimised window, else hides it.
    virtual QCoro::Task<> toggleWindowVisibility() = 0;
    // The platform's brightness now.
    virtual Brightness platformBrightness() const = 0;
};

} // namespace vantorel
