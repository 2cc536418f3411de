/*
 * Routes calls to handlers by channel name and builds their answers. setHandler fills a hash keyed
 * by channel; invoke looks the channel up there and runs the handler directly, so the caller waits
 * for its result.
 */
#include "common/MethodChannel.h"

namespace vantorel {

MethodResult MethodResult::success(QVariant value)
{
    MethodResult r;
    r.m_kind = Kind::Success;
    r.m_value = std::move(value);
    return r;
}

MethodResult MethodResult::error(QString code, QString message)
{
    MethodResult r;
    r.m_kind = Kind::Error;
    r.m_errorCode = std::move(code);
    r.m_errorMessage = std::move(message);
    return r;
}

MethodResult MethodResult::notImplemented()
{
    // A default-made result already has the kind NotImplemented.
    return {};
}

void ChannelMessenger::setHandler(const QString& channel, MethodHandler handler)
{
    // An empty std::function throws when called, so none is stored and invoke can call whatever it
    // finds.
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

bool ChannelMessenger::hasHandler(const QString& channel) const
{
    return m_handlers.contains(channel);
}

MethodResult ChannelMessenger::invoke(const QString& channel, const MethodCall& call) const
{
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd())
        return MethodResult::notImplemented();
    // A copy of the handler: it may replace itself while it runs.
    const MethodHandler handler = it.value();
    return handler(call);
}

} // namespace vantorel
