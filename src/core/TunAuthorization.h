#pragma once

#include "model/protocol/Result.h"

#include "model/Enums.h"

#include <QCoroTask>
#include <QString>

#include <functional>

namespace vantorel {

// What the TUN authorisation reads and changes outside itself.
struct TunAuthorizationHooks {
    // realTunEnableProvider: the TUN state the core is set up with.
    std::function<bool()> realTunEnabled;
    std::function<void(bool)> setRealTunEnabled;
    // Turns tun.enable off in the stored settings patch (patchClashConfigProvider).
    std::function<void()> switchStoredTunOff;
    // Restarts the core so that it runs from the now setuid executable; with
    // start, the restart then starts the proxy session.
    std::function<QCoro::Task<>(bool start)> restartCore;
};

// The core can open a TUN device only as root: with the user's administrator
// consent, once, its executable becomes root-owned and setuid. `stat` and
// `osascript` are found on PATH; the command run with administrator rights
// names only fixed absolute tool paths and the quoted core path.
class TunAuthorization final {
public:
    TunAuthorization(QString corePath, TunAuthorizationHooks hooks);

    // Success with the TUN state now in force; an error with an empty message
    // when the core was just authorised and is being restarted (the caller
    // stops; the restart applies the configuration again). A refusal or
    // failure turns TUN off and answers success with false. startSession:
    // the caller is starting the proxy session, which the restart then
    // starts in its place.
    QCoro::Task<Result<bool>> authorizeCore(bool wanted, bool startSession = false);

    // none when already authorised, success when authorised now, error when
    // refused or failed. Throws when osascript or stat cannot be run.
    QCoro::Task<AuthorizeCode> requestCoreAuthorization();

    // Owner root, group admin, setuid on the owner's triple. Throws when stat cannot be run.
    QCoro::Task<bool> isCoreAuthorized();

    // The AppleScript handed to osascript for a core path.
    static QString administratorScript(const QString& corePath);

private:
    QString m_corePath;
    TunAuthorizationHooks m_hooks;
};

} // namespace vantorel
