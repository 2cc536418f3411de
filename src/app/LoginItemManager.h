#pragma once

#include <QCoroTask>

#include <stdexcept>

namespace vantorel {

class ChannelMessenger;

// An error answer (or no answer) of the host on a channel.
class HostChannelError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Launch at login, through the host's "launch_at_startup" channel.
class LoginItemManager final {
public:
    explicit LoginItemManager(ChannelMessenger& messenger);

    // HostChannelError on an error answer or an answer without a truth value.
    bool isEnabled() const;
    void setEnabled(bool enabled) const;
    // Sends at most one change, only when the registration differs from enabled.
    QCoro::Task<> updateAutoLaunch(bool enabled) const;

private:
    ChannelMessenger& m_messenger;
};

} // namespace vantorel
