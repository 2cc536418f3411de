/*
 * Answers country lookups from stored results or through a limited number of running coroutines. A
 * request for an unknown name parks its callback and queues the name; the pump starts lookups
 * while slots are free, and each one that ends delivers its callbacks, frees its slot and pumps
 * again.
 */
#include "pages/panel/home/ExitCountryCache.h"

namespace vantorel {

ExitCountryCache::ExitCountryCache(Loader loader)
    : m_loader(std::move(loader))
{
}

ExitCountryCache::~ExitCountryCache()
{
    *m_alive = false;
}

ExitCountryCache& ExitCountryCache::instance()
{
    static ExitCountryCache cache;
    return cache;
}

std::optional<QString> ExitCountryCache::knownCountry(const QString& proxyName) const
{
    const auto it = m_results.constFind(proxyName);
    if (it == m_results.cend())
        return std::nullopt;
    return *it;
}

void ExitCountryCache::lookupExitCountry(const QString& proxyName, Callback callback)
{
    if (const auto it = m_results.constFind(proxyName); it != m_results.cend()) {
        // A copy, because the callback may call back into the cache and change the hash the
        // iterator points into.
        const QString country = *it;
        callback(country);
        return;
    }
    m_waiting[proxyName].append(std::move(callback));
    if (m_queue.contains(proxyName))
        return;
    m_queue.append(proxyName);
    pumpExitCountryQueue();
}

void ExitCountryCache::pumpExitCountryQueue()
{
    while (m_running < kMaxRunning && !m_queue.isEmpty()) {
        const QString name = m_queue.takeFirst();
        // Counted before the call: without a loader the coroutine runs to its end inside it and
        // decrements the count again.
        ++m_running;
        loadExitCountry(name);
    }
}

QCoro::Task<void> ExitCountryCache::loadExitCountry(QString proxyName)
{
    const std::shared_ptr<bool> alive = m_alive;
    QString country;
    if (m_loader) {
        try {
            auto lookup = m_loader(proxyName);
            country = co_await lookup;
        } catch (...) {
            country.clear();
        }
    }
    // The flag is shared with this coroutine, so it can be read even after the cache itself is
    // gone.
    if (!*alive)
        co_return;
    // An empty answer is not stored, so a later request for the name tries again.
    if (!country.isEmpty())
        m_results.insert(proxyName, country);
    const QList<Callback> callbacks = m_waiting.take(proxyName);
    for (const Callback& callback : callbacks)
        callback(country);
    // Only now: the limit counts a lookup until its callbacks have run.
    --m_running;
    pumpExitCountryQueue();
}

} // namespace vantorel
