#pragma once

// Small pieces that the panel pages share.

#include "account/UserInfo.h"
#include "common/EnumInfo.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QUrl>
#include <QVariantMap>

#include <array>
#include <optional>
#include <string_view>

namespace vantorel {

// The account's plan state.
enum class SubscriptionStatus { active, expired, noPlan, noTraffic };
template <> struct EnumInfo<SubscriptionStatus> {
    static constexpr std::string_view typeName = "SubscriptionStatus";
    static constexpr std::array<std::string_view, 4> names = { "active", "expired", "noPlan", "noTraffic" };
    static constexpr std::array<std::string_view, 4> wireNames = names;
};
inline size_t qHash(SubscriptionStatus value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// The plan state of the cached account data: no data or no plan name (or
// "无订阅"), then a past expiry, then no traffic left, else active. An expiry
// that is not a date and a missing traffic figure are passed over.
SubscriptionStatus subscriptionStatusOf(
    const std::optional<UserInfo>& info, const QDateTime& now = QDateTime::currentDateTime());

// Pushes the page in an app page route on the root navigator: through the
// engine's panel services when they push, else through the shell.
void pushPanelPage(QObject* context, const QUrl& source, const QVariantMap& properties = {});

// The one way the panel pages open the store (the engine's opener, else the
// shell's). Completes once the user has left it; false when nothing opened.
QCoro::Task<bool> openStoreFrom(QObject* context);

// The cached account data; none when there is none or it cannot be read.
std::optional<UserInfo> cachedUserInfoOf(QObject* context);

} // namespace vantorel
