/*
 * Reads and writes the launch-at-login registration through blocking calls on one host channel,
 * and turns failed answers into HostChannelError.
 */
#include "app/LoginItemManager.h"

#include "common/HostChannels.h"
#include "common/MethodChannel.h"

namespace vantorel {

LoginItemManager::LoginItemManager(ChannelMessenger& messenger)
    : m_messenger(messenger)
{
}

bool LoginItemManager::isEnabled() const
{
    const MethodResult answer
        = m_messenger.invoke(channels::launchAtStartup(), MethodCall{channels::launchAtStartupIsEnabled(), {}});
    if (!answer.isSuccess())
        throw HostChannelError("launchAtStartupIsEnabled failed: " + answer.errorCode().toStdString() + " "
            + answer.errorMessage().toStdString());
    // A success answer without a bool is an error too: toBool() would turn an empty value into a
    // plain false.
    if (answer.value().typeId() != QMetaType::Bool)
        throw HostChannelError("launchAtStartupIsEnabled gave no answer");
    return answer.value().toBool();
}

void LoginItemManager::setEnabled(bool enabled) const
{
    const QVariantMap arguments{{channels::setEnabledValue(), enabled}};
    const MethodResult answer = m_messenger.invoke(
        channels::launchAtStartup(), MethodCall{channels::launchAtStartupSetEnabled(), arguments});
    if (!answer.isSuccess())
        throw HostChannelError("launchAtStartupSetEnabled failed: " + answer.errorCode().toStdString());
}

// Nothing is awaited inside, so the whole body runs during the call; a HostChannelError is kept in
// the task and reaches the caller when it awaits.
QCoro::Task<> LoginItemManager::updateAutoLaunch(bool enabled) const
{
    if (isEnabled() == enabled)
        co_return;
    // Asked again right before the change, so that at most one change is sent.
    if (isEnabled() != enabled)
        setEnabled(enabled);
}

} // namespace vantorel
