/*
 * Gives the panel pages a subscription status, navigation and the cached user info. The two
 * navigation functions first try the hooks in the panel's services and otherwise go through the
 * ShellContext of the object's QML engine, so the same page code works with either.
 */
#include "pages/panel/home/PanelHelpers.h"

#include "account/AccountSession.h"
#include "pages/panel/PanelPageServices.h"
#include "shell/ShellContext.h"

#include <QPointer>
#include <QQmlEngine>

#include <cmath>

namespace vantorel {

namespace {

// "2025-03-01 12:00:00" as local time; invalid when it is not such a text.
QDateTime parseExpiry(QString text)
{
    const qsizetype blank = text.indexOf(u' ');
    // Only the first blank is replaced, the one between date and time: "2025-03-01 12:00:00"
    // becomes "2025-03-01T12:00:00", the ISO form parsed next.
    if (blank >= 0)
        text[blank] = u'T';
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    return parsed;
}

} // namespace

SubscriptionStatus subscriptionStatusOf(const std::optional<UserInfo>& info, const QDateTime& now)
{
    if (!info)
        return SubscriptionStatus::noPlan;
    const QString plan = info->planName.value_or(QString()).trimmed();
    // The service can also name the missing plan in words; that text means "no subscription" and
    // counts like an empty name.
    if (plan.isEmpty() || plan == QStringLiteral("无订阅"))
        return SubscriptionStatus::noPlan;
    const QString expiry = info->expired.value_or(QString()).trimmed();
    if (!expiry.isEmpty()) {
        const QDateTime until = parseExpiry(expiry);
        // The order of the checks decides the result: an expired plan reports expired even with no
        // traffic left. An expiry that is empty or cannot be parsed does not expire the plan, and
        // the moment of expiry itself still counts as valid.
        if (until.isValid() && now > until)
            return SubscriptionStatus::expired;
    }
    // A missing or NaN percentage says nothing about traffic, so the plan stays active; 0 or less
    // means none is left.
    if (info->tfPercentage && !std::isnan(*info->tfPercentage) && *info->tfPercentage <= 0)
        return SubscriptionStatus::noTraffic;
    return SubscriptionStatus::active;
}

void pushPanelPage(QObject* context, const QUrl& source, const QVariantMap& properties)
{
    const PanelPageServices* services = panelPageServices(context);
    if (services && services->pushPage) {
        services->pushPage(source, properties);
        return;
    }
    // With neither a hook nor a shell the request is dropped silently.
    if (ShellContext* shell = ShellContext::of(qmlEngine(context)))
        Q_EMIT shell->pushRequested(source, properties);
}

QCoro::Task<bool> openStoreFrom(QObject* context)
{
    const PanelPageServices* services = panelPageServices(context);
    if (services && services->openStore) {
        QCoro::Task<void> opening = services->openStore(context);
        co_await opening;
        co_return true;
    }
    QPointer<ShellContext> shell = ShellContext::of(qmlEngine(context));
    // False means that there was no way to open the store; true is returned only after the opening
    // task has finished.
    if (!shell)
        co_return false;
    QCoro::Task<void> opening = shell->openStore();
    co_await opening;
    co_return true;
}

std::optional<UserInfo> cachedUserInfoOf(QObject* context)
{
    const PanelPageServices* services = panelPageServices(context);
    if (!services || !services->session)
        return std::nullopt;
    try {
        return services->session->loadCachedUserInfo();
    } catch (const std::exception&) {
        // A failed read looks to the caller like an empty cache.
        return std::nullopt;
    }
}

} // namespace vantorel
