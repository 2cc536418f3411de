/*
 * Reads the status and message of an account answer and turns an exception into a logged warning
 * plus a toast text.
 */
#include "pages/panel/auth/AuthRequests.h"

#include "account/AccountError.h"
#include "account/AccountLog.h"
#include "l10n/AppLocalizations.h"

namespace vantorel {

bool answerSucceeded(const Json& answer)
{
    const auto it = answer.find("status");
    // Compared as a double, so 1 and 1.0 both pass, while the string "1" and true do not.
    return it != answer.end() && it->is_number() && it->get<double>() == 1.0;
}

std::optional<QString> answerMessage(const Json& answer)
{
    const auto it = answer.find("msg");
    if (it == answer.end() || it->is_null())
        return std::nullopt;
    // A message that is not a string is shown as its JSON text, so the number 42 gives "42".
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

QString messageOr(const Json& answer, const QString& fallback)
{
    return answerMessage(answer).value_or(fallback);
}

QString failureText(
    const QString& prefix, const std::exception& error, const QString& context, const std::optional<QString>& otherReason)
{
    // Logged on every call, so a caller may use this for the log entry alone and drop the text.
    AccountLog::warn(context + QStringLiteral(" failed: ") + QString::fromUtf8(error.what()));
    if (const auto* account = dynamic_cast<const AccountError*>(&error))
        return prefix + account->message();
    return prefix + otherReason.value_or(l10n::AppLocalizations::current().panelNetworkError());
}

} // namespace vantorel
