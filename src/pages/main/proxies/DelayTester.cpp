/*
 * Measures the delay of proxies through the supplied call and writes the results to the delay
 * store. A single test resolves the name to a proxy, picks a URL, stores a 0 entry and replaces it
 * when the answer comes. A list test starts one such test per distinct name, waits for them all
 * and then raises the sort counter once. Both may outlive the tester while suspended, so they
 * check for it before touching the container again.
 */
#include "pages/main/proxies/DelayTester.h"

#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/selectors/ProxySelection.h"

#include <QPointer>
#include <QSet>

#include <vector>

namespace vantorel {

namespace {

// Text made only of blanks counts as missing; otherwise the trimmed text is returned.
std::optional<QString> notBlank(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

DelayTester::DelayTester(ProviderContainer& container, TestDelayCall call, QObject* parent)
    : QObject(parent)
    , m_container(container)
    , m_call(std::move(call))
{
}

QString DelayTester::testUrlFor(const QString& resolvedGroupUrl, const std::optional<QString>& testUrl) const
{
    if (const auto url = notBlank(resolvedGroupUrl))
        return *url;
    if (const auto url = notBlank(testUrl))
        return *url;
    if (const auto url = notBlank(m_container.appSettingProvider.value().testUrl))
        return *url;
    return {};
}

// The parameters are taken by value, so the coroutine owns them after the caller's strings are
// gone.
QCoro::Task<void> DelayTester::delayTestOneProxy(QString name, std::optional<QString> testUrl)
{
    const QList<Group> groups = m_container.groupsProvider.value();
    const SelectedMap selected = m_container.selectedMapProvider.value();
    const SelectedProxyState resolved = resolveSelectedProxy(name, groups, selected);
    const QString url = testUrlFor(resolved.testUrl.value_or(QString()), testUrl);
    const QString proxyName = resolved.proxyName;
    if (proxyName.isEmpty())
        co_return;
    // Stored under the same name and URL as the final result, so the later putDelay addresses the
    // same entry.
    m_container.delayDataSourceProvider.putDelay(Delay {proxyName, url, qint64(0)});
    QPointer<DelayTester> self(this);
    auto request = m_call(proxyName, url);
    Delay delay = co_await request;
    if (!self)
        co_return;
    // The store is keyed by what was asked, whatever the answer names.
    if (delay.name.isEmpty())
        delay.name = proxyName;
    if (delay.url != url)
        delay.url = url;
    // An answer without a value is stored as -1, so the 0 put before the request does not remain.
    if (!delay.value)
        delay.value = -1;
    m_container.delayDataSourceProvider.putDelay(delay);
}

QCoro::Task<void> DelayTester::delayTestProxies(QList<Proxy> proxies, std::optional<QString> testUrl)
{
    QSet<QString> seen;
    std::vector<QCoro::Task<void>> running;
    running.reserve(size_t(proxies.size()));
    for (const Proxy& proxy : proxies) {
        // The list A, B, A starts two tests, and the second A is skipped.
        if (seen.contains(proxy.name))
            continue;
        seen.insert(proxy.name);
        running.push_back(delayTestOneProxy(proxy.name, testUrl));
    }
    QPointer<DelayTester> self(this);
    for (size_t start = 0; start < running.size(); start += kBatchSize) {
        const size_t end = std::min(running.size(), start + size_t(kBatchSize));
        for (size_t i = start; i < end; ++i)
            co_await running[i];
    }
    if (!self)
        co_return;
    // Raised after the last test has finished, not once per result.
    incrementCounter(m_container.sortNumProvider);
}

} // namespace vantorel
