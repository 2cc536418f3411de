/*
 * Passes tray changes to the shell, running one rebuild at a time. A request starts the coroutine
 * or, while one runs, only sets the pending mark, which the coroutine checks after each rebuild.
 * Title changes bypass this and reach the shell directly.
 */
#include "store/listeners/TrayStateListener.h"

#include "common/DebugLogFile.h"
#include "store/listeners/ShellActions.h"
#include "store/view/ViewSelectors.h"

#include <QPointer>

namespace vantorel {

TrayStateListener::TrayStateListener(ViewSelectors& views, ShellActions& shell, DebugLogFile* log, QObject* parent)
    : QObject(parent)
    , m_shell(shell)
    , m_log(log)
{
    m_traySubscription = views.trayStateProvider.listen([this](const TrayState&, const TrayState&) { requestTrayUpdate(); });
    m_titleSubscription = views.trayTitleStateProvider.listen(
        [this](const TrayTitleState&, const TrayTitleState& next) { m_shell.updateTrayTitle(next.showTrayTitle, next.traffic); });
}

TrayStateListener::~TrayStateListener() = default;

void TrayStateListener::requestTrayUpdate()
{
    if (m_updating) {
        m_pending = true;
        return;
    }
    // Set before the coroutine starts, since that runs at once up to its first suspension and
    // clears the flag at its end.
    m_updating = true;
    runTrayUpdates();
}

QCoro::Task<> TrayStateListener::runTrayUpdates()
{
    QPointer<TrayStateListener> self(this);
    do {
        m_pending = false;
        // The error text is held back until the null check below has passed, because logging it
        // reads the member m_log.
        std::optional<QString> failure;
        try {
            co_await m_shell.updateTray();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        } catch (...) {
            failure = QStringLiteral("unknown error");
        }
        // Gone while the rebuild ran: the round is over and nothing asks again.
        if (!self)
            co_return;
        if (failure) {
            (m_log ? *m_log : DebugLogFile::instance()).logError(QStringLiteral("[tray] update tray failed"), failure);
            break;
        }
    } while (m_pending);
    m_updating = false;
    // Only a failed round gets here with the mark still set. As m_updating is already false, the
    // request starts a new run, and idle is left to that run.
    if (m_pending) {
        requestTrayUpdate();
        co_return;
    }
    Q_EMIT idle();
}

} // namespace vantorel
