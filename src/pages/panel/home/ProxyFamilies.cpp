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
    return qHashMulti(seed, key.proxyName, key.testUrl.has_value(), key.testUrl.value_or(QString()));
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
    , getDelayProvider(QStringLiteral("getDelayProvider"), [&c](const DelayKey& key) {
        return std::make_unique<Selector<std::optional<qint64>>>(select(
            [key](const QList<Group>& groups, const OrderedMap<QString, QString>& selected, const DelayMap& delays,
                const AppSettingProps& settings) {
                const QString realTestUrl = firstNonEmptyText(key.testUrl, { settings.testUrl });
                return delayOf(key.proxyName, realTestUrl, groups, selected, delays);
            },
            c.groupsProvider, c.selectedMapProvider, c.delayDataSourceProvider.provider(), c.appSettingProvider));
    })
{
}

} // namespace vantorel
