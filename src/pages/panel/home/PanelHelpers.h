#pragma once

// Small pieces that the panel pages share.

#include "account/UserInfo.h"
#include "model/Enums.h"

#include <QDateTime>

#include <optional>

namespace vantorel {

// The plan state of the cached account data: no data or no plan name (or
// "无订阅"), then a past expiry, then no traffic left, else active. An expiry
// that is not a date and a missing traffic figure are passed over.
SubscriptionStatus subscriptionStatusOf(
    const std::optional<UserInfo>& info, const QDateTime& now = QDateTime::currentDateTime());

} // namespace vantorel
