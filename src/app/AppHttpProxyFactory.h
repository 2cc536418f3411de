#pragma once

#include <QNetworkProxyFactory>

#include <functional>

namespace vantorel {

// The proxy of every HTTP connection the app opens: direct for 127.0.0.1 and
// the account service's hosts, through the running proxy otherwise, direct
// while it does not run.
class AppHttpProxyFactory final : public QNetworkProxyFactory {
public:
    AppHttpProxyFactory(std::function<bool()> isStart, std::function<int()> mixedPort);
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

private:
    std::function<bool()> m_isStart;
    std::function<int()> m_mixedPort;
};

// Installs it for the whole process (once, at start-up).
void installAppHttpProxyFactory(std::function<bool()> isStart, std::function<int()> mixedPort);

} // namespace vantorel
