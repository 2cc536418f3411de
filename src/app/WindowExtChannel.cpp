/*
 * Receives the host's calls on one channel and passes a quit request to the registered callbacks
 * in the order they were added.
 */
#include "app/WindowExtChannel.h"

#include "common/HostChannels.h"

namespace vantorel {

WindowExtChannel::WindowExtChannel(ChannelMessenger& messenger)
    : m_messenger(messenger)
{
    m_messenger.setHandler(channels::windowExt(), [this](const MethodCall& call) { return dispatchWindowExtCall(call); });
}

WindowExtChannel::~WindowExtChannel()
{
    // The installed handler captures this, so it has to go before the object does.
    m_messenger.setHandler(channels::windowExt(), {});
}

int WindowExtChannel::addListener(QuitHandler onQuit)
{
    // Ids count up and are not reused, so removing an old id cannot hit a newer listener.
    const int id = m_nextId++;
    m_listeners.append(Listener{id, std::move(onQuit)});
    return id;
}

void WindowExtChannel::removeListener(int id)
{
    m_listeners.removeIf([id](const Listener& listener) { return listener.id == id; });
}

MethodResult WindowExtChannel::dispatchWindowExtCall(const MethodCall& call)
{
    if (call.method == channels::shouldTerminate()) {
        // A copy: a quit handler may remove its listener.
        const QList<Listener> listeners = m_listeners;
        for (const Listener& listener : listeners)
            if (listener.onQuit)
                listener.onQuit();
    }
    return MethodResult::success();
}

} // namespace vantorel
