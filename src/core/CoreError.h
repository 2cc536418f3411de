#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace vantorel {

// A core request that failed in a way its caller must see (a reply of the
// wrong type, a reply that cannot be decoded).
class CoreError final : public std::runtime_error {
public:
    explicit CoreError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The text a log line or a failure event shows for a caught error.
inline QString errorTextOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CoreError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace vantorel
