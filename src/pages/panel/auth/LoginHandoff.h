#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace vantorel {

// Hands a sign-in token to the profile set-up, one at a time: a second
// sign-in while the first is still being set up would set the profiles up
// twice over each other, so it is dropped (and logged).
class LoginHandoff final {
public:
    using Finish = std::function<QCoro::Task<void>(QString)>;

    explicit LoginHandoff(Finish finish);
    LoginHandoff(const LoginHandoff&) = delete;
    LoginHandoff& operator=(const LoginHandoff&) = delete;

    // Not awaited by the caller; false when one is already running.
    bool start(QString token);
    bool running() const { return *m_running; }

private:
    Finish m_finish;
    std::shared_ptr<bool> m_running;
};

} // namespace vantorel
