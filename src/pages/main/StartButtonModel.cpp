/*
 * Mirrors the controller's profile, session, run time and core state into properties for QML, and
 * turns presses into controller calls. attach() must run first; until then pressing does nothing
 * and the core reads as connecting. A press changes the shown state at once, while the controller
 * is asked only after the debounce, and later session changes correct the display.
 */
#include "pages/main/StartButtonModel.h"

#include "common/Debouncer.h"
#include "common/EnumInfo.h"
#include "l10n/Localizer.h"
#include "pages/main/MainPageServices.h"
#include "store/AppController.h"
#include "store/state/Announce.h"

#include <QPointer>

namespace vantorel {

namespace {

// A free coroutine taking its arguments by value, so they live in its own frame and the model may
// go away while the question is open. A refusal or an empty restart function ends it with nothing
// done.
QCoro::Task<void> confirmThenRestart(
    std::function<QCoro::Task<bool>(QString)> confirm, QString message, std::function<void()> restart)
{
    QCoro::Task<bool> asked = confirm(message);
    const bool yes = co_await asked;
    if (yes && restart)
        restart();
}

} // namespace

StartButtonModel::StartButtonModel(QObject* parent)
    : QObject(parent)
{
}

StartButtonModel::~StartButtonModel() = default;

// Filled before the page's bindings first read it (see DashboardViewModel).
void StartButtonModel::classBegin()
{
    if (const MainPageServices* services = mainPageServices(this); services && services->controller)
        attach(*services);
}

void StartButtonModel::attach(const MainPageServices& services)
{
    m_controller = services.controller;
    m_debouncer = services.debouncer ? services.debouncer : &Debouncer::instance();
    m_restartCore = services.restartCore;
    m_confirm = services.confirm;
    ProviderContainer& c = m_controller->container();
    m_profiles = c.profilesProvider.listen(
        [this](const QList<Profile>&, const QList<Profile>& next) {
            // Only a change between no profile and some is announced; going from one profile to
            // two is silent.
            if (m_available != !next.isEmpty()) {
                m_available = !next.isEmpty();
                Q_EMIT availableChanged();
            }
        },
        true);
    // Read by hand before listening, and announced by the emit at the end of attach().
    m_running = c.isStartProvider.value();
    m_isStart = c.isStartProvider.listen([this](const bool&, const bool& next) {
        // A session state that agrees with the last press causes no signal; one that differs moves
        // the button back.
        if (next != m_running)
            setRunning(next);
    });
    m_runTime = c.runTimeProvider.listen(
        [this](const std::optional<qint64>&, const std::optional<qint64>& next) {
            const QString text = formatRunTime(next);
            // Different run times can format to the same text, so the signal depends on the text.
            if (text != m_runTimeText) {
                m_runTimeText = text;
                Q_EMIT runTimeTextChanged();
            }
        },
        true);
    m_status = announce(c.coreStatusProvider, this, &StartButtonModel::coreStatusChanged);
    Q_EMIT runningChanged();
    Q_EMIT coreStatusChanged();
}

QString StartButtonModel::coreStatus() const
{
    if (!m_controller)
        return QStringLiteral("connecting");
    return enumValueName(m_controller->container().coreStatusProvider.value());
}

void StartButtonModel::setRunning(bool running)
{
    m_running = running;
    Q_EMIT runningChanged();
}

void StartButtonModel::press()
{
    if (!m_controller || !m_available)
        return;
    // Flips the display right away. From stopped, three quick presses show running, stopped,
    // running, and the single call that follows asks for running.
    setRunning(!m_running);
    QPointer<StartButtonModel> self(this);
    AppController* controller = m_controller;
    // The state and the init flag are read when the debounce fires: a burst
    // of presses makes one call with the last state.
    m_debouncer->debounce(
        FunctionTag::updateStatus,
        [self, controller]() {
            if (!self)
                return;
            // True while initProvider is still false.
            const bool isInit = !controller->container().initProvider.value();
            controller->updateRunningStatus(self->m_running, isInit);
        },
        kDebounce);
}

void StartButtonModel::confirmRestartCore()
{
    if (!m_controller)
        return;
    const CoreStatus status = m_controller->container().coreStatusProvider.value();
    // No restart is offered while the core is connecting. A connected core gets the forced-restart
    // question, a disconnected one the plain one.
    if (status == CoreStatus::connecting)
        return;
    const QString key = status == CoreStatus::connected ? QStringLiteral("forceRestartCoreTip") : QStringLiteral("restartCoreTip");
    l10n::Localizer localizer;
    const QString message = localizer.text(key);
    // Without a confirm function nothing is restarted. The returned task can be dropped, since a
    // QCoro task starts at once and runs on without its handle.
    if (m_confirm)
        confirmThenRestart(m_confirm, message, m_restartCore);
}

} // namespace vantorel
