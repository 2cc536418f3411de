#pragma once

// The one road by which the core gets a new configuration: the current
// profile, the settings patch, the added rules or the override script and the
// landing proxy become the encrypted config.yaml, which the core then loads.
// Runs on the user-interface thread; the heavy stages run in workers.

#include "common/Json.h"
#include "model/config/ClashConfig.h"
#include "model/profile/Profile.h"
#include "model/protocol/Result.h"
#include "model/state/SetupState.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace vantorel {

class CoreService;
class DebugLogFile;
class ProviderContainer;

// What the pipeline needs from the parts around it. Empty hooks are skipped
// (downloads, authorisation, landing, recovery), except encode: without it
// nothing can be written.
struct SetupPipelineHooks {
    // The core-restart flag.
    std::function<bool()> isCoreRestarting;
    // A new profile record when a missing file was downloaded.
    std::function<QCoro::Task<std::optional<Profile>>(Profile)> downloadProfileIfMissing;
    // The TUN switch; whether the apply starts the proxy session.
    std::function<QCoro::Task<Result<bool>>(bool wanted, bool startSession)> authorizeCore;
    std::function<QCoro::Task<>(Json&)> injectLandingProxy;
    // DataCodec's encryption with the loaded key.
    std::function<QCoro::Task<QByteArray>(QByteArray)> encode;
    // The account API's base URL and the candidate hosts; the subscription User-Agent.
    std::function<std::optional<QString>()> apiBaseUrl;
    std::function<QList<QString>()> candidateHosts;
    std::function<QString()> defaultUserAgent;
    // The profile's file and the folders.
    std::function<QString(qint64)> profileFilePath;
    std::function<QString()> profilesDirPath;
    std::function<QString()> scriptsDirPath;
    std::function<QString()> configFilePath;
    // Recovery after a failed setup: started, never awaited, since the
    // recovery's own restart ends in an apply.
    std::function<bool(const QString&)> isCoreFailure;
    std::function<void(QString, bool)> startAutoRecovery;
    // The session's tick and listener stop (run time is cleared here).
    std::function<QCoro::Task<>()> stopCoreSession;
    // After a successful setup: groups, external providers, landing switch.
    std::function<QCoro::Task<>()> afterSetup;
    // A toast.
    std::function<void(const QString&)> showMessage;
    // The app's debug-log file when null.
    DebugLogFile* debugLog = nullptr;
};

class SetupPipeline final {
public:
    SetupPipeline(ProviderContainer& container, CoreService& core, SetupPipelineHooks hooks);
    SetupPipeline(const SetupPipeline&) = delete;
    SetupPipeline& operator=(const SetupPipeline&) = delete;

    // Applies the current profile. Without force only when the setup state
    // differs from the last applied one. Never fails: answers the error text
    // shown to the user, empty on success or skip.
    QCoro::Task<QString> applyProfile(bool silence = false, bool force = false, std::function<void()> onSetupSent = {});

    // The configuration map the core will run (no profile: an empty map).
    QCoro::Task<Json> buildRealConfig(ClashConfig realPatch, SetupState setupState);

    // The stage in progress or last begun.
    const QString& setupStage() const { return m_setupStage; }
    // The setup state of the last apply that reached the stage "setup-state".
    const std::optional<SetupState>& lastSetupState() const { return m_lastSetupState; }
    std::chrono::milliseconds scriptTimeLimit { 10000 };

    // Names the kind of an error for the setup failure line.
    static QString errorKind(const std::exception_ptr& error);

private:
    QCoro::Task<> setupProfile(std::function<void()> onSetupSent);
    QCoro::Task<QString> applyTask(std::function<void()> onSetupSent);
    // runSafely's report of a failed apply; answers the text shown.
    QString reportFailure(const QString& text);
    QCoro::Task<Json> getProfileConfig(qint64 profileId);
    void beginStage(const char* stage);
    DebugLogFile& debugLog() const;

    ProviderContainer& m_container;
    CoreService& m_core;
    SetupPipelineHooks m_hooks;
    QString m_setupStage;
    std::optional<SetupState> m_lastSetupState;
};

// Atomically replaces the file with bytes, creating its folders. FileError.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace vantorel
