#pragma once

// How the sign-in pages read the account service's answers and word their failures.

#include "common/Json.h"

#include <QString>

#include <exception>
#include <optional>

namespace vantorel {

// "status" is the number 1.
bool answerSucceeded(const Json& answer);
// "msg" as text; none when absent or null.
std::optional<QString> answerMessage(const Json& answer);
// The answer's message, else the fallback.
QString messageOr(const Json& answer, const QString& fallback);

// The toast of a failed request: the prefix and the account error's short
// reason ("Request timed out", "HTTP status 500" …), or a generic reason for
// anything else (the network-error text unless another is given); the whole
// error goes to the log under the context.
QString failureText(const QString& prefix, const std::exception& error, const QString& context,
    const std::optional<QString>& otherReason = std::nullopt);

} // namespace vantorel
