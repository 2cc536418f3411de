#pragma once

#include "common/MethodChannel.h"

#include <QList>

#include <functional>

namespace vantorel {

// The app's side of "window_ext": the host's window messages reach the
// listeners; "shouldTerminate" runs each listener's quit handling.
class WindowExtChannel final {
public:
    // Installs the channel's handler; removed again when this object ends.
    explicit WindowExtChannel(ChannelMessenger& messenger);
    ~WindowExtChannel();
    WindowExtChannel(const WindowExtChannel&) = delete;
    WindowExtChannel& operator=(const WindowExtChannel&) = delete;

    using QuitHandler = std::function<void()>;
    // Answers an id for removeListener.
    int addListener(QuitHandler onQuit);
    void removeListener(int id);

    MethodResult dispatchWindowExtCall(const MethodCall& call);

private:
    struct Listener {
        int id;
        QuitHandler onQuit;
    };
    ChannelMessenger& m_messenger;
    QList<Listener> m_listeners;
    int m_nextId = 1;
};

} // namespace vantorel
