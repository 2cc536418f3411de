/*
 * Runs the profile set-up for a sign-in token in the background, with a flag that admits one run
 * at a time.
 */
#include "pages/panel/auth/LoginHandoff.h"

#include "account/AccountLog.h"
#include "common/Detached.h"

#include <memory>

namespace vantorel {

namespace {

// Everything is taken by value because the coroutine may outlive the LoginHandoff: the copied
// function keeps its captures alive, and the shared flag can still be cleared. A failed set-up
// clears it too, so the next sign-in can start.
QCoro::Task<void> runFinish(LoginHandoff::Finish finish, QString token, std::shared_ptr<bool> running)
{
    try {
        QCoro::Task<void> finishing = finish(std::move(token));
        co_await finishing;
    } catch (const std::exception& error) {
        AccountLog::warn(QStringLiteral("[Login] finishing the sign-in failed: ") + QString::fromUtf8(error.what()));
    }
    *running = false;
}

} // namespace

LoginHandoff::LoginHandoff(Finish finish)
    : m_finish(std::move(finish))
    , m_running(std::make_shared<bool>(false))
{
}

bool LoginHandoff::start(QString token)
{
    if (*m_running) {
        AccountLog::info(QStringLiteral("[Login] a sign-in is already being set up; the second one is dropped"));
        return false;
    }
    // Checked before the flag is set; otherwise the flag would stay true with nothing running to
    // clear it.
    if (!m_finish)
        return false;
    *m_running = true;
    runDetached(runFinish(m_finish, std::move(token), m_running), QStringLiteral("finish login"));
    return true;
}

} // namespace vantorel
