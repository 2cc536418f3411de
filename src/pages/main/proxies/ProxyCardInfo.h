#pragma once

// What one proxy card shows, computed from the groups, the user's picks and
// the delay store, so the card's QML only binds.

#include "model/protocol/Group.h"
#include "store/selectors/ProxySelection.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace vantorel::proxies {

enum class DelayKind { none, running, timeout, good, slow };

struct ProxyCardInfo final {
    QString name;
    QString type;
    QString desc;
    std::optional<qint64> delay;
    DelayKind delayKind = DelayKind::none;
    QString delayText;
    bool selected = false;
    bool pinned = false;
    friend bool operator==(const ProxyCardInfo&, const ProxyCardInfo&) = default;
    QVariantMap toVariant() const;
};

DelayKind delayKindOf(const std::optional<qint64>& delay);
// "Timeout", "123 ms" or empty.
QString delayTextOf(const std::optional<qint64>& delay, const QString& timeoutText);

// The displayed selection of the group named groupName (none when absent).
std::optional<QString> displayedSelection(
    const QString& groupName, const QList<Group>& groups, const SelectedMap& selectedMap);

ProxyCardInfo cardInfoOf(const Group& shownGroup, const Proxy& proxy, const QList<Group>& groups,
    const SelectedMap& selectedMap, const DelayTable& delays, const QString& appTestUrl, const QString& timeoutText);

} // namespace vantorel::proxies
