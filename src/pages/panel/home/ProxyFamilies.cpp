/*
 * Derives the selected node of a group and the delay of a node from the container's groups, picks
 * and settings. A DelayWatch first resolves its key to a route, a test URL plus a node name, and
 * then mirrors the delay stored under that route. ProxyFamilies builds these objects by key from
 * factories that hold the container by reference, so the container must outlive it.
 */
#include "pages/panel/home/ProxyFamilies.h"

#include "common/Formatting.h"
#include "store/ProviderContainer.h"
#include "store/selectors/ProxySelection.h"

namespace vantorel {

QString DelayKey::toString() const
{
    return QStringLiteral("DelayKey(proxyName: ") + proxyName + QStringLiteral(", testUrl: ")
        + testUrl.value_or(QStringLiteral("null")) + u')';
}

size_t qHash(const DelayKey& key, size_t seed)
{
    // Whether a URL is present is hashed separately, since value_or alone would make a missing URL
    // and an empty one look alike.
    return qHashMulti(seed, key.proxyName, key.testUrl.has_value(), key.testUrl.value_or(QString()));
}

DelayWatch::DelayWatch(ProviderContainer& c, const DelayKey& key)
    : m_delays(c.delayDataSourceProvider)
    , m_value(QStringLiteral("getDelayProvider"))
    , m_route(select(
          [key](const QList<Group>& groups, const OrderedMap<QString, QString>& selected,
              const AppSettingProps& settings) {
              const SelectedProxyState state = resolveSelectedProxy(key.proxyName, groups, selected);
              // The resolved node's own URL is offered first, then the key's, then the one in the
              // settings.
              const QString realTestUrl = firstNonEmptyText(key.testUrl, { settings.testUrl });
              return DelayRoute { firstNonEmptyText(state.testUrl, { realTestUrl }), state.proxyName };
          },
          c.groupsProvider, c.selectedMapProvider, c.appSettingProvider))
{
    m_routeWatch = m_route.listen([this](const DelayRoute&, const DelayRoute& next) { follow(next); });
    follow(m_route.value());
}

void DelayWatch::follow(const DelayRoute& route)
{
    // Assigning the new subscription replaces the one for the former route. The callback reads
    // m_route again, so it uses the route of that moment.
    m_entryWatch = m_delays.listenEntry(route.url, route.proxyName, [this] {
        const DelayRoute& now = m_route.value();
        m_value.set(m_delays.delayOf(now.url, now.proxyName));
    });
    // A new route may already have a stored delay, so the value is set now instead of at the
    // entry's next change.
    m_value.set(m_delays.delayOf(route.url, route.proxyName));
}

ProxyFamilies::ProxyFamilies(ProviderContainer& c)
    : getSelectedProxyNameProvider(QStringLiteral("getSelectedProxyNameProvider"),
          [&c](const QString& group) {
              return std::make_unique<Selector<std::optional<QString>>>(select(
                  [group](const QList<Group>& groups, const OrderedMap<QString, QString>& selected) {
                      const QString* pick = selected.find(group);
                      return proxyNameOf(group, groups, pick ? std::optional<QString>(*pick) : std::nullopt);
                  },
                  c.groupsProvider, c.selectedMapProvider));
          })
    , getDelayProvider(QStringLiteral("getDelayProvider"),
          [&c](const DelayKey& key) { return std::make_unique<DelayWatch>(c, key); })
{
}

} // namespace vantorel
