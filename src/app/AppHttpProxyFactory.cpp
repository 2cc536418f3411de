/*
 * Translates the text answer of resolveAppHttpProxy() into a Qt proxy, reading the running state
 * and the port anew on each query, so a session started later needs no second installation.
 */
#include "app/AppHttpProxyFactory.h"

#include "common/Formatting.h"

namespace vantorel {

AppHttpProxyFactory::AppHttpProxyFactory(std::function<bool()> isStart, std::function<int()> mixedPort)
    : m_isStart(std::move(isStart))
    , m_mixedPort(std::move(mixedPort))
{
}

QList<QNetworkProxy> AppHttpProxyFactory::queryProxy(const QNetworkProxyQuery& query)
{
    const QString choice = resolveAppHttpProxy(query.url(), m_isStart(), m_mixedPort());
    if (choice.startsWith(QLatin1String("PROXY "))) {
        const QString hostPort = choice.mid(6);
        const qsizetype colon = hostPort.lastIndexOf(QLatin1Char(':'));
        return {QNetworkProxy(QNetworkProxy::HttpProxy, hostPort.left(colon), hostPort.mid(colon + 1).toUShort())};
    }
    return {QNetworkProxy(QNetworkProxy::NoProxy)};
}

void installAppHttpProxyFactory(std::function<bool()> isStart, std::function<int()> mixedPort)
{
    // Qt takes ownership of the factory.
    QNetworkProxyFactory::setApplicationProxyFactory(new AppHttpProxyFactory(std::move(isStart), std::move(mixedPort)));
}

} // namespace vantorel
