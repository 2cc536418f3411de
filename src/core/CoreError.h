#pragma once

#include <QString>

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

} // namespace vantorel
