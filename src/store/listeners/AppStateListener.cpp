/*
 * Reacts to state changes by triggering the matching work on the controller or the shell. The
 * constructor subscribes to the providers; the IP check, the save and the group update go through
 * a debouncer under separate tags. System DNS changes instead pass through a single pending slot
 * that one coroutine empties, so at most one shell call is running at a time.
 */
#include "store/listeners/AppStateListener.h"

#include "common/DebugLogFile.h"
#include "common/Debouncer.h"
#include "store/AppController.h"
#include "store/listeners/ListenerSelectors.h"
#include "store/listeners/ShellActions.h"

#include <QPointer>
#include <QTimer>

namespace vantorel {

namespace {
QString failureText(const std::exception_ptr& error)
{
    // Rethrowing is how the message is got out of an exception_ptr. The pointer must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
} // namespace

AppStateListener::AppStateListener(AppController& controller, ListenerSelectors& selectors, ShellActions* shell,
    ListenerOptions options, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_shell(shell)
    , m_options(options)
{
    ProviderContainer& c = controller.container();

    m_subscriptions.push_back(selectors.checkIpProvider.listen([this](const auto&, const auto& next) {
        if (!next.a || !next.c || !m_shell)
            return;
        debouncer().debounce(FunctionTag::checkIp, [this] { m_shell->runPublicIpCheck(); }, m_options.checkIp, this);
    }));

    // Neither config passed in is used; the controller saves whatever is current when the delayed
    // call runs.
    m_subscriptions.push_back(c.configProvider.listen([this](const Config&, const Config&) {
        debouncer().debounce(
            FunctionTag::savePreferences, [this] { m_controller.saveCurrentConfig(); }, m_options.saveConfig, this);
    }));

    m_subscriptions.push_back(selectors.needUpdateGroupsProvider.listen([this](const auto&, const auto&) {
        debouncer().debounce(
            FunctionTag::updateGroups, [this] { m_controller.updateGroups(); }, m_options.updateGroups, this);
    }));

    // DNS requests start only from this subscription, which is why runSystemDnsChanges() can use
    // m_shell without a null check.
    if (m_shell && m_shell->hasDesktopWindow()) {
        m_subscriptions.push_back(selectors.autoSetSystemDnsStateProvider.listen(
            [this](const auto&, const auto& next) { requestSystemDns(!(next.a && next.b)); }));
    }
}

AppStateListener::~AppStateListener() = default;

Debouncer& AppStateListener::debouncer() const
{
    return m_options.debouncer ? *m_options.debouncer : Debouncer::instance();
}

void AppStateListener::onSystemBrightnessChanged()
{
    if (!m_controller.isInitialised() || !m_shell)
        return;
    // Deferred to the event loop, with the brightness read only then. With this as context, the
    // call is dropped if the listener is gone.
    QTimer::singleShot(0, this, [this] {
        m_controller.container().systemBrightnessProvider.set(m_shell->platformBrightness());
    });
}

void AppStateListener::requestSystemDns(bool restore)
{
    // Only the latest wish counts; changes never overlap on the service.
    m_pendingDns = restore;
    // The running coroutine picks up the new wish in its next loop pass.
    if (m_dnsBusy)
        return;
    m_dnsBusy = true;
    runSystemDnsChanges();
}

QCoro::Task<> AppStateListener::runSystemDnsChanges()
{
    QPointer<AppStateListener> self(this);
    // Tests whether a wish is waiting, not its value: a stored false, meaning add, also enters the
    // loop.
    while (self && m_pendingDns) {
        const bool restore = *std::exchange(m_pendingDns, std::nullopt);
        // Nothing was added in this run: a restore would only overwrite the
        // user's own servers with whatever was (or was not) read.
        if (restore && !m_dnsAdded)
            continue;
        // Already added. If restore and then add arrive while an add is running, only the last
        // wish remains, and it ends here without a shell call.
        if (!restore && m_dnsAdded)
            continue;
        m_dnsAdded = !restore;
        std::exception_ptr failure;
        try {
            co_await m_shell->setSystemDns(restore);
        } catch (...) {
            failure = std::current_exception();
        }
        // The listener may have been destroyed during the await, so no member may be touched
        // before this check.
        if (!self)
            co_return;
        if (failure)
            DebugLogFile::instance().logError(QStringLiteral("[dns] set system dns failed"), failureText(failure));
    }
    if (!self)
        co_return;
    // Cleared before the signal, so a request made from a slot starts a new run.
    m_dnsBusy = false;
    Q_EMIT systemDnsIdle();
}

} // namespace vantorel
