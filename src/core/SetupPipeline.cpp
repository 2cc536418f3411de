/*
 * Builds the configuration for the current profile, writes it encoded to the core's configuration
 * file and tells the core to set itself up. applyProfile decides whether an apply is needed and
 * holds the loading flag; applyTask runs setupProfile and deals with its failure; setupProfile
 * goes through the stages in order, with buildRealConfig supplying the configuration. Large JSON
 * work runs in worker threads, and its errors come back as values. m_setupStage and
 * m_lastSetupState outlive a single apply: the first names the stage in the failure log, the
 * second lets an unforced apply with unchanged inputs be skipped.
 */
#include "core/SetupPipeline.h"

#include "common/AppLog.h"
#include "common/AppPaths.h"
#include "common/DebugLogFile.h"
#include "core/CoreError.h"
#include "core/CoreService.h"
#include "core/DataCodecError.h"
#include "core/OverrideScript.h"
#include "core/RealConfig.h"
#include "core/YamlWriter.h"
#include "store/ProviderContainer.h"
#include "store/selectors/CoreFacingState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

namespace vantorel {

namespace {

// Exceptions do not cross a QFuture unless they are QExceptions.
struct PatchOutcome {
    // Meaningful only while error is unset; a failed run leaves an empty Json here.
    Json value;
    std::optional<QString> error;
};

QFuture<PatchOutcome> startPatch(Json raw, MakeRealProfileState state)
{
    // The lambda is mutable so that raw can be moved on into the patch; in a const lambda the
    // std::move would silently copy the whole configuration.
    return QtConcurrent::run([raw = std::move(raw), state = std::move(state)]() mutable -> PatchOutcome {
        try {
            return { patchConfigWithSettings(std::move(raw), state), std::nullopt };
        } catch (const std::exception& error) {
            return { Json(), QString::fromUtf8(error.what()) };
        }
    });
}

Json unwrapPatch(PatchOutcome outcome)
{
    // Whatever the worker threw arrives here as text and is thrown again as ConfigTypeError, so
    // errorKind reports "TypeError" for each failure inside a worker.
    if (outcome.error)
        throw ConfigTypeError(outcome.error->toStdString());
    return std::move(outcome.value);
}

std::optional<QString> readTextFile(const QString& path)
{
    QFile file(path);
    // A missing file is a normal answer, an unreadable one throws. For an override script this
    // means that a missing file leaves the configuration as it is, while an unreadable one fails
    // the setup.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QString(u"cannot read " % path % u": " % file.errorString()).toStdString());
    return QString::fromUtf8(file.readAll());
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    // QSaveFile does not create folders, so the path has to exist before the open; mkpath also
    // succeeds when it already does.
    if (!QDir().mkpath(folder))
        throw FileError(QString(u"cannot create " % folder).toStdString());
    QSaveFile file(path);
    // The bytes go to a temporary file that takes the place of the old one only in commit. After a
    // failed open, a short write or a failed commit, the previous file is still there unchanged.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QString(u"cannot write " % path % u": " % file.errorString()).toStdString());
}

SetupPipeline::SetupPipeline(ProviderContainer& container, CoreService& core, SetupPipelineHooks hooks)
    : m_container(container)
    , m_core(core)
    , m_hooks(std::move(hooks))
{
}

QString SetupPipeline::errorKind(const std::exception_ptr& error)
{
    // Rethrowing is how the type held by the pointer is found. Handlers are tried from top to
    // bottom, so the specific types must stay above std::exception, which would otherwise catch
    // ConfigTypeError and others derived from it.
    try {
        std::rethrow_exception(error);
    } catch (const ScriptError&) {
        return QStringLiteral("ScriptError");
    } catch (const ConfigTypeError&) {
        return QStringLiteral("TypeError");
    } catch (const CoreError&) {
        return QStringLiteral("CoreError");
    } catch (const YamlError&) {
        return QStringLiteral("YamlError");
    } catch (const DataCodecError&) {
        return QStringLiteral("DataCodecError");
    } catch (const FileError&) {
        return QStringLiteral("FileSystemException");
    } catch (const JsonError&) {
        return QStringLiteral("FormatException");
    } catch (const std::exception&) {
        return QStringLiteral("Exception");
    } catch (...) {
        return QStringLiteral("Unknown");
    }
}

DebugLogFile& SetupPipeline::debugLog() const
{
    return m_hooks.debugLog ? *m_hooks.debugLog : DebugLogFile::instance();
}

void SetupPipeline::beginStage(const char* stage)
{
    // Stays at the last stage begun when setupProfile throws, which is how applyTask can log where
    // the setup broke off. A new step that can fail needs its own call before it.
    m_setupStage = QString::fromLatin1(stage);
}

QCoro::Task<QString> SetupPipeline::applyProfile(bool silence, bool force, std::function<void()> onSetupSent)
{
    // The answer is empty both for success and for a skipped apply; any other text is the error.
    // The skips return before the loading flag is raised, so they have nothing to lower.
    if (m_hooks.isCoreRestarting && m_hooks.isCoreRestarting()) {
        debugLog().debugLogInfo(QStringLiteral("[core] applyProfile skipped: core restarting"));
        co_return QString();
    }
    if (!force) {
        const std::optional<qint64> id = m_container.currentProfileIdProvider.value();
        // The first setup of a run comes from a forced call.
        if (!id || !m_lastSetupState)
            co_return QString();
        // Stays true when reading the state throws, so the apply goes ahead instead of being
        // skipped.
        bool needed = true;
        try {
            const SetupState current = co_await readSetupState(m_container, id);
            needed = needsSetup(current, m_lastSetupState);
        } catch (...) {
            // Unreadable inputs: the setup fails on them and says why.
        }
        if (!needed)
            co_return QString();
    }
    // The visible apply raises the proxies loading flag for its duration.
    const bool showLoading = !silence;
    if (showLoading)
        m_container.loadingProvider(LoadingTag::proxies).beginLoading();
    QString error;
    try {
        // The exception must not leave this function, or the loading flag raised above would never
        // be lowered.
        error = co_await applyTask(std::move(onSetupSent));
    } catch (...) {
        // The failure handling itself failed: still no apply leaves its flag on.
        error = reportFailure(errorTextOf(std::current_exception()));
    }
    if (showLoading)
        m_container.loadingProvider(LoadingTag::proxies).finishLoadingAfterMinimum();
    co_return error;
}

QString SetupPipeline::reportFailure(const QString& text)
{
    // runSafely's report: the in-app warning, then the toast.
    logAppMessage(u"null ===> " % text % u", ", LogLevel::warning);
    if (m_hooks.showMessage)
        m_hooks.showMessage(text);
    // Never empty, because callers of applyProfile read an empty answer as success.
    return text.isEmpty() ? QStringLiteral("setup failed") : text;
}

QCoro::Task<QString> SetupPipeline::applyTask(std::function<void()> onSetupSent)
{
    // Keeps the exception beyond the catch block: co_await is not allowed inside a handler, and
    // the failure path below has to await stopCoreSession.
    std::exception_ptr failure;
    try {
        co_await setupProfile(std::move(onSetupSent));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (!m_hooks.afterSetup)
            co_return QString();
        // The core runs the new configuration; what follows only reads it back.
        try {
            co_await m_hooks.afterSetup();
            co_return QString();
        } catch (...) {
            failure = std::current_exception();
        }
        // A failure of the follow-up is only reported: the session is not stopped and no recovery
        // starts, unlike after a failed setup.
        co_return reportFailure(errorTextOf(failure));
    }

    const QString text = errorTextOf(failure);
    debugLog().logError(
        u"[E-SETUP-01] applyProfile setup failed (stage=" % m_setupStage % u", type=" % errorKind(failure) % u')', text);
    // A restart that stopped the core under this apply brings the session
    // back itself: stopping it here, or recovering, would undo that restart.
    if (m_hooks.isCoreRestarting && m_hooks.isCoreRestarting())
        co_return reportFailure(text);
    // Read before the session is stopped, so that the recovery below learns whether it was running
    // when the setup failed.
    const bool started = m_container.isStartProvider.value();
    if (started) {
        if (m_hooks.stopCoreSession)
            co_await m_hooks.stopCoreSession();
        m_container.runTimeProvider.set(std::nullopt);
    }
    if (m_hooks.isCoreFailure && m_hooks.startAutoRecovery && m_hooks.isCoreFailure(text))
        m_hooks.startAutoRecovery(QStringLiteral("setup-failed"), started);
    co_return reportFailure(text);
}

QCoro::Task<> SetupPipeline::setupProfile(std::function<void()> onSetupSent)
{
    logAppMessage(QStringLiteral("setup ===>"));

    beginStage("profile-update");
    std::optional<Profile> profile = m_container.currentProfileProvider.value();
    // With no current profile the first one in the list is used and also made the current one.
    // With an empty list profile stays unset, and the setup goes on with an empty configuration.
    if (!profile && !m_container.profilesProvider.value().isEmpty()) {
        profile = m_container.profilesProvider.value().first();
        m_container.currentProfileIdProvider.set(profile->id);
    }
    if (profile && m_hooks.downloadProfileIfMissing) {
        std::optional<Profile> downloaded = co_await m_hooks.downloadProfileIfMissing(*profile);
        if (downloaded) {
            m_container.putProfileEntry(*downloaded);
            profile = std::move(downloaded);
        }
    }

    beginStage("request-admin");
    if (m_hooks.authorizeCore) {
        // A session start hands its tick here: the restart after a consent
        // starts the session in this apply's place.
        const bool startsSession = static_cast<bool>(onSetupSent);
        const Result<bool> authorised
            = co_await m_hooks.authorizeCore(m_container.patchClashConfigProvider.value().tun.enable, startsSession);
        // The core restarts from the authorised executable and applies then.
        if (authorised.isError())
            co_return;
    }

    beginStage("setup-state");
    // A copy, so the values in force for the port and tun go into this configuration without
    // changing the stored settings.
    ClashConfig realPatch = m_container.patchClashConfigProvider.value();
    realPatch.mixedPort = m_container.effectiveMixedPortProvider.value();
    realPatch.tun.enable = m_container.realTunEnableProvider.value();
    const std::optional<qint64> profileId = profile ? std::optional<qint64>(profile->id) : std::nullopt;
    // Recorded before the configuration is built: a later apply with the same
    // inputs is skipped even when this one fails.
    m_lastSetupState = co_await readSetupState(m_container, profileId);
    const SetupState setupState = *m_lastSetupState;

    beginStage("getConfig");
    Json config = co_await buildRealConfig(std::move(realPatch), setupState);

    beginStage("inject-landing");
    // The hook changes config in place after the override script and the app's settings have been
    // laid over it, so nothing later in the setup undoes its changes.
    if (m_hooks.injectLandingProxy)
        co_await m_hooks.injectLandingProxy(config);

    beginStage("encode-write");
    // Checked before anything is written, so without an encoder the previous configuration file
    // stays as it was.
    if (!m_hooks.encode)
        throw DataCodecError(DataCodecError::Kind::KeyNotInitialized, "DataCodec: key not initialized");
    const QString yaml = co_await encodeToYaml(std::move(config));
    const QByteArray encoded = co_await m_hooks.encode(yaml.toUtf8());
    const QString path = m_hooks.configFilePath ? m_hooks.configFilePath() : AppPaths::instance().getConfigFilePath();
    // Has to come before setupConfig: the parameters filled below carry the selected proxies and
    // the test URL but not the configuration, which is handed over through this file.
    writeFileAtomically(path, encoded);

    beginStage("setupConfig");
    SetupParams params;
    params.selectedMap = m_container.selectedMapProvider.value();
    params.testUrl = m_container.appSettingProvider.value().testUrl;
    const QString answer = co_await m_core.setupConfig(std::move(params), std::move(onSetupSent));
    // The core answers with an empty text on success and with the error otherwise; the throw takes
    // the latter to applyTask's failure path.
    if (!answer.isEmpty())
        throw CoreError(answer);

    beginStage("done");
    m_container.checkIpNumProvider.update([](qint64 value) { return value + 1; });
}

QCoro::Task<Json> SetupPipeline::getProfileConfig(qint64 profileId)
{
    const QString path = m_hooks.profileFilePath ? m_hooks.profileFilePath(profileId)
                                                 : AppPaths::instance().profileFilePath(QString::number(profileId));
    Result<AnyValue> result = co_await m_core.getConfig(path);
    if (!result.isSuccess())
        throw CoreError(result.message);
    // The copy out of the reply and the key move happen in a worker.
    QFuture<PatchOutcome> converted = QtConcurrent::run([result = std::move(result)]() -> PatchOutcome {
        try {
            // A successful reply without data counts as an empty object, so a profile without
            // content still gets the app's settings.
            return { withRulesKey(result.data ? result.data->json() : Json::object()), std::nullopt };
        } catch (const std::exception& error) {
            return { Json(), QString::fromUtf8(error.what()) };
        }
    });
    co_await QFuture<void>(converted);
    co_return unwrapPatch(converted.takeResult());
}

QCoro::Task<Json> SetupPipeline::buildRealConfig(ClashConfig realPatch, SetupState setupState)
{
    if (!setupState.profileId)
        co_return Json::object();
    const NetworkProps network = m_container.networkSettingProvider.value();
    MakeRealProfileState state;
    state.profilesPath = m_hooks.profilesDirPath ? m_hooks.profilesDirPath() : AppPaths::instance().getProfilesDirPath();
    state.overrideDns = m_container.overrideDnsProvider.value();
    state.appendSystemDns = network.appendSystemDns;
    state.defaultUA = m_hooks.defaultUserAgent ? m_hooks.defaultUserAgent() : QString();
    // Has to happen before realPatch is moved into the state on the next line.
    realPatch.tun = tunForRouteMode(realPatch.tun, network.routeMode);
    state.realPatchConfig = std::move(realPatch);

    state.profileId = *setupState.profileId;
    Json raw = co_await getProfileConfig(*setupState.profileId);
    std::optional<QString> script;
    // The two ways of overriding exclude each other: with a script, the added rules are left out
    // even when no script is chosen or its file is missing.
    if (setupState.overwriteType == OverwriteType::script) {
        if (setupState.script) {
            const QString folder
                = m_hooks.scriptsDirPath ? m_hooks.scriptsDirPath() : AppPaths::instance().scriptsDirPath();
            // The same "<folder>/<id>.js" form that scriptFilePath uses for saving, so a script
            // with id 42 is read from "42.js". The two must change together.
            script = readTextFile(folder % u'/' % QString::number(setupState.script->id) % u".js");
        }
    } else {
        state.addedRules = setupState.addedRules;
    }
    const QList<QString> hosts = accountBypassHosts(m_hooks.apiBaseUrl ? m_hooks.apiBaseUrl() : std::nullopt,
        m_hooks.candidateHosts ? m_hooks.candidateHosts() : QList<QString> {});
    // Done for both ways of overriding. Rules are matched from the top, so the hosts' direct rules
    // go first: 2 hosts and 3 added rules give 5, while with a script only the hosts' rules are in
    // the list.
    state.addedRules = withBypassRules(std::move(state.addedRules), hosts);
    // The script sees the profile as the core parsed it and runs before the patch, so the app's
    // settings and the direct rules are laid over its result and it cannot remove them. An empty
    // script file is treated like none.
    if (script && !script->isEmpty())
        raw = co_await runOverrideScript(*script, std::move(raw), scriptTimeLimit);
    QFuture<PatchOutcome> patched = startPatch(std::move(raw), std::move(state));
    // Awaited as QFuture<void>: the typed await would copy the map on this thread.
    co_await QFuture<void>(patched);
    // takeResult moves: a copy of a large map would block this thread.
    co_return unwrapPatch(patched.takeResult());
}

} // namespace vantorel
