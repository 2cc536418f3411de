#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

namespace vantorel {

// One call on a named channel between the host program and the app. The
// arguments are a copied value: neither side keeps a reference into the other.
struct MethodCall {
    QString method;
    QVariant arguments;
};

// The answer to a call: a value, an error, or "not implemented" when the
// receiving side does not know the method (or nobody listens on the channel).
class MethodResult final {
public:
    enum class Kind { Success, Error, NotImplemented };

    static MethodResult success(QVariant value = {});
    static MethodResult error(QString code, QString message = {});
    static MethodResult notImplemented();

    Kind kind() const { return m_kind; }
    bool isSuccess() const { return m_kind == Kind::Success; }
    bool isNotImplemented() const { return m_kind == Kind::NotImplemented; }
    const QVariant& value() const { return m_value; }
    const QString& errorCode() const { return m_errorCode; }
    const QString& errorMessage() const { return m_errorMessage; }

private:
    Kind m_kind = Kind::NotImplemented;
    QVariant m_value;
    QString m_errorCode;
    QString m_errorMessage;
};

using MethodHandler = std::function<MethodResult(const MethodCall&)>;

// The messenger that carries channel calls inside the process. Handlers answer
// synchronously on the user-interface thread.
class ChannelMessenger final {
public:
    ChannelMessenger() = default;
    ChannelMessenger(const ChannelMessenger&) = delete;
    ChannelMessenger& operator=(const ChannelMessenger&) = delete;

    // Installs the handler of a channel; an empty handler removes it.
    void setHandler(const QString& channel, MethodHandler handler);
    bool hasHandler(const QString& channel) const;

    // Calls the channel's handler; without one the answer is not-implemented.
    MethodResult invoke(const QString& channel, const MethodCall& call) const;

private:
    QHash<QString, MethodHandler> m_handlers;
};

} // namespace vantorel
