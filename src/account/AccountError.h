#pragma once

#include <QString>

#include <stdexcept>

namespace vantorel {

// A failed account request or codec step; the message is the text that the
// callers show or log (never a secret).
class AccountError final : public std::runtime_error {
public:
    explicit AccountError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace vantorel
