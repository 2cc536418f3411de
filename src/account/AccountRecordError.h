#pragma once

#include <QString>

#include <stdexcept>

namespace vantorel {

// A cached or received account record with a member of the wrong kind; the
// callers treat it like a failed request.
class AccountRecordError final : public std::runtime_error {
public:
    explicit AccountRecordError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

} // namespace vantorel
