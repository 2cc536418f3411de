#pragma once

// Small rules of the invites page: amounts, the invite link and the
// withdrawal methods of the panel configuration.

#include "account/PanelAppConfig.h"
#include "common/Json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vantorel {

// The symbol directly followed by the amount with two decimals: "¥12.50".
QString formatAmount(const QString& symbol, double amount);
// The rate rounded to a whole number (a half up) and "%".
QString formatRate(double rate);

// The methods of a "withdraw_methods" value: a list gives each element's
// text form; a non-empty text its comma-separated parts, trimmed, empty ones
// dropped; anything else (absent, null, empty text, a number) none.
std::optional<QStringList> withdrawMethodsOf(const Json& value);

// Where the configuration says invite links start: its inviteUrl without one
// trailing "/"; without one, the normalised website with "/#/register?code=";
// none when it has neither.
std::optional<QString> inviteLinkBaseOf(const PanelAppConfig& config);
// The base followed directly by the code; empty without a base or a code.
QString inviteLink(const QString& base, const QString& code);

// The entry of the transfer sheet as an amount: only a finite number counts.
std::optional<double> parseTransferAmount(const QString& text);

} // namespace vantorel
