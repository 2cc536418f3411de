#pragma once

// The two answer headers that describe a subscription.

#include "model/profile/SubscriptionInfo.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vantorel {

// "upload=1; download=2; total=3; expire=4": missing, unknown or unreadable
// values count as 0; no header gives four zeros.
SubscriptionInfo parseSubscriptionInfo(const std::optional<QString>& value);

// The file name of a content-disposition value: the part after "''" of
// filename*, percent-decoded as UTF-8, else filename, else none.
std::optional<QString> dispositionFileName(const std::optional<QString>& value);

// The HTTP stack joins repeated header lines with ", "; these tell such a
// joined value from a single one. Neither header uses list syntax, so a comma
// outside quotes that starts a further value marks a second line.
bool isJoinedSubscriptionInfo(const QString& value);
bool isJoinedDisposition(const QString& value);

} // namespace vantorel
