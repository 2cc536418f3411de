/*
 * Turns state changes into tray work. A changed tray state starts a chain of awaited rebuilds, or
 * marks the running chain for another round; a changed title state calls the title callback
 * directly. m_running admits one chain at a time.
 */
#include "app/platform/TrayWatcher.h"

#include "app/platform/SerialChain.h"
#include "common/DebugLogFile.h"

#include <QPointer>

namespace vantorel {

TrayWatcher::TrayWatcher(StateSource<TrayState> trayState, StateSource<TrayTitleState> titleState, Rebuild rebuild,
    UpdateTitle updateTitle, DebugLogFile* log, QObject* parent)
    : QObject(parent)
    , m_rebuild(std::move(rebuild))
    , m_updateTitle(std::move(updateTitle))
    , m_log(log)
{
    m_traySubscription = trayState(
        [this](const TrayState& previous, const TrayState& next) {
            if (!(previous == next))
                requestUpdate();
        },
        false);
    m_titleSubscription = titleState(
        [this](const TrayTitleState& previous, const TrayTitleState& next) {
            if (!(previous == next) && m_updateTitle)
                m_updateTitle(next.showTrayTitle, next.traffic);
        },
        false);
}

TrayWatcher::~TrayWatcher() = default;

void TrayWatcher::requestUpdate()
{
    if (m_running) {
        m_again = true;
        return;
    }
    m_running = true;
    auto running = runTrayUpdates();
}

QCoro::Task<> TrayWatcher::runTrayUpdates()
{
    // A rebuild may outlast this object, so the guard is tested after the await, before a member
    // is touched.
    QPointer<TrayWatcher> self(this);
    while (self) {
        m_again = false;
        std::exception_ptr failure;
        try {
            co_await m_rebuild();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            (m_log ? *m_log : DebugLogFile::instance())
                .logError(QStringLiteral("[tray] update tray failed"), exceptionText(failure));
            break;
        }
        if (!m_again)
            break;
    }
    // Cleared before requestUpdate, which would otherwise just set m_again. A request made during
    // a failed rebuild thus still gets a new chain.
    m_running = false;
    if (m_again) {
        requestUpdate();
        co_return;
    }
    Q_EMIT idle();
}

} // namespace vantorel
