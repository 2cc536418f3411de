#pragma once

// The process-wide cache of proxy exit countries: known names answer at once,
// requests for the same name share one core lookup, and at most eight lookups
// run at a time. Used on the user-interface thread only.

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vantorel {

class ExitCountryCache final {
public:
    // One core lookup (getProxyExitCountry); the empty text when there is no answer.
    using Loader = std::function<QCoro::Task<QString>(QString proxyName)>;
    using Callback = std::function<void(const QString& country)>;
    static constexpr int kMaxRunning = 8;

    explicit ExitCountryCache(Loader loader = {});
    ~ExitCountryCache();
    ExitCountryCache(const ExitCountryCache&) = delete;
    ExitCountryCache& operator=(const ExitCountryCache&) = delete;

    // The app's cache, made on first use; it answers the empty text until
    // the composition root gives it the core's lookup.
    static ExitCountryCache& instance();
    void setLoader(Loader loader) { m_loader = std::move(loader); }

    // Calls back synchronously when the country is known, else once the
    // lookup that serves this request has ended (empty text on failure).
    void lookupExitCountry(const QString& proxyName, Callback callback);

    std::optional<QString> knownCountry(const QString& proxyName) const;
    int running() const { return m_running; }
    const QStringList& queue() const { return m_queue; }

private:
    void pumpExitCountryQueue();
    QCoro::Task<void> loadExitCountry(QString proxyName);

    Loader m_loader;
    QHash<QString, QString> m_results;
    QHash<QString, QList<Callback>> m_waiting;
    QStringList m_queue;
    int m_running = 0;
    // Lookups still running when the cache goes deliver nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace vantorel
