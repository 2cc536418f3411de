/*
 * Works out what one proxy card displays from the shown group, the user's picks and the delay
 * table. cardInfoOf gathers it all: it looks up the delay once, then derives both kind and text
 * from that value, so the two cannot disagree. toVariant turns the result into a map keyed by
 * field name, with the kind as an int and the raw delay left out.
 */
#include "pages/main/proxies/ProxyCardInfo.h"

namespace vantorel::proxies {

QVariantMap ProxyCardInfo::toVariant() const
{
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("type"), type},
        {QStringLiteral("desc"), desc},
        {QStringLiteral("delayKind"), int(delayKind)},
        {QStringLiteral("delayText"), delayText},
        {QStringLiteral("selected"), selected},
        {QStringLiteral("pinned"), pinned},
    };
}

DelayKind delayKindOf(const std::optional<qint64>& delay)
{
    if (!delay)
        return DelayKind::none;
    // Zero marks a test in progress; without this check it would fall through and count as a good
    // delay.
    if (*delay == 0)
        return DelayKind::running;
    if (*delay < 0)
        return DelayKind::timeout;
    // 599 is still good, 600 is already slow.
    return *delay < 600 ? DelayKind::good : DelayKind::slow;
}

QString delayTextOf(const std::optional<qint64>& delay, const QString& timeoutText)
{
    switch (delayKindOf(delay)) {
    case DelayKind::timeout:
        return timeoutText;
    case DelayKind::good:
    case DelayKind::slow:
        return QString::number(*delay) + u" ms";
    case DelayKind::none:
    case DelayKind::running:
        break;
    }
    return {};
}

std::optional<QString> displayedSelection(
    const QString& groupName, const QList<Group>& groups, const SelectedMap& selectedMap)
{
    const QString* found = selectedMap.find(groupName);
    const std::optional<QString> pick = found ? std::optional<QString>(*found) : std::nullopt;
    return proxyNameOf(groupName, groups, pick);
}

ProxyCardInfo cardInfoOf(const Group& shownGroup, const Proxy& proxy, const QList<Group>& groups,
    const SelectedMap& selectedMap, const DelayTable& delays, const QString& appTestUrl, const QString& timeoutText)
{
    ProxyCardInfo info;
    info.name = proxy.name;
    info.type = proxy.type;
    info.desc = proxyDescOf(proxy, groups, selectedMap);
    QString url0 = shownGroup.testUrl.value_or(QString());
    // Only the check trims: an address of spaces falls back to the app's, while any other is used
    // as it stands.
    if (url0.trimmed().isEmpty())
        url0 = appTestUrl;
    info.delay = delayOf(proxy.name, url0, groups, selectedMap, delays);
    info.delayKind = delayKindOf(info.delay);
    info.delayText = delayTextOf(info.delay, timeoutText);
    // Compared as optionals, so a group without a displayed selection matches no proxy, not even
    // one with an empty name.
    info.selected = displayedSelection(shownGroup.name, groups, selectedMap) == std::optional<QString>(proxy.name);
    // Pinned needs the user's own stored pick, read directly from the map, whereas selected
    // follows the displayed selection.
    if (isUrlTestOrFallback(shownGroup.type)) {
        const QString* pick = selectedMap.find(shownGroup.name);
        info.pinned = pick && *pick == proxy.name;
    }
    return info;
}

} // namespace vantorel::proxies
