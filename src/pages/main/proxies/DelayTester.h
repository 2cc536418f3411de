#pragma once

// Delay tests of proxies: one at a time from a card's badge, or a whole list
// started at once and awaited in batches of 100. A name that is a group is
// tested as the proxy finally chosen inside it.

#include "model/protocol/Delay.h"
#include "model/protocol/Proxy.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vantorel {

class ProviderContainer;

// The core's test of one proxy; a missing answer gives -1.
using TestDelayCall = std::function<QCoro::Task<Delay>(QString proxyName, QString testUrl)>;

class DelayTester final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelayTester)

public:
    static constexpr int kBatchSize = 100;

    DelayTester(ProviderContainer& container, TestDelayCall call, QObject* parent = nullptr);

    // The URL a test of name uses: the last entered group's, else testUrl,
    // else the app's, each trimmed and only when not blank.
    QString testUrlFor(const QString& resolvedGroupUrl, const std::optional<QString>& testUrl) const;

    QCoro::Task<void> delayTestOneProxy(QString name, std::optional<QString> testUrl);
    QCoro::Task<void> delayTestProxies(QList<Proxy> proxies, std::optional<QString> testUrl);

private:
    ProviderContainer& m_container;
    TestDelayCall m_call;
};

} // namespace vantorel
