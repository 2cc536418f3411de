#pragma once

#include "account/AccountHttpClient.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vantorel {

class DiscoveryRun;

// The outcome of one discovery round.
struct HostDiscoveryResult {
    std::optional<QString> selectedUrl; // verified
    std::optional<QString> fallbackUrl; // the first candidate when none verified
};

// Finds the account API base URL: encrypted candidate lists from manifests,
// else from DNS TXT records read over DNS-over-HTTPS; all candidates probed
// at once, the first verified one wins. A candidate is verified only when its
// "config" answer carries a "data" text that opens with the codec key.
class HostDiscovery final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HostDiscovery)

public:
    struct Settings {
        QStringList bootstrapSources;
        QStringList resolvers; // four, with their paths
        // The waits before retry 1, 2, 3; later retries wait as the last.
        QList<std::chrono::milliseconds> retryWaits;
        std::chrono::milliseconds startupWait;
        std::chrono::milliseconds retryActionWait;
    };

    // The build's bootstrap sources and resolvers, waits of 2, 3 and 5 s.
    static Settings buildSettings();

    explicit HostDiscovery(Settings settings, QObject* parent = nullptr);
    ~HostDiscovery() override;

    // `baseURL` at once when set; else joins the run in flight or starts one.
    // `wait` bounds how long this caller waits; the run goes on regardless.
    QCoro::Task<std::optional<QString>> getApiBaseUrl(int retries = 3,
                                                      std::optional<std::chrono::milliseconds> wait = std::nullopt);
    QCoro::Task<std::optional<QString>> runApiHostDiscovery(int retries);
    // The host-retry dialog's action: forgets the base URL and the run in
    // flight, advances the generation, one run without retries (40 s).
    QCoro::Task<bool> retryApiHostDiscovery();
    // The start-up step: waits at most 5 s.
    QCoro::Task<void> discoverApiHostAtStartup();

    // `notice` hears of each retry (its number and the total) before its wait.
    QCoro::Task<std::optional<HostDiscoveryResult>> runDiscoveryWithRetries(std::function<bool()> stale,
                                                                            std::function<void(int, int)> notice,
                                                                            int retries);
    QCoro::Task<HostDiscoveryResult> runDiscoveryRound();
    QCoro::Task<std::optional<QStringList>> fetchManifestCandidates();
    QCoro::Task<std::optional<QStringList>> fetchDohCandidates();
    QCoro::Task<std::optional<QString>> queryTxtRecord(QString name);
    static QCoro::Task<std::optional<QString>> queryDohResolver(std::shared_ptr<AccountHttpClient> client,
                                                                QString resolver, QString name);
    QCoro::Task<std::optional<QString>> verifyCandidates(QStringList candidates);
    // The elapsed milliseconds of a verified probe, else nothing.
    QCoro::Task<std::optional<qint64>> verifyCandidate(QString base);

    static QString maskHost(const QString& text);

    // Called after a failed run (the start-up steps open the retry dialog).
    void setHostRetryHook(std::function<void()> hook) { m_hostRetryHook = std::move(hook); }
    void clearHostRetryHook() { m_hostRetryHook = nullptr; }

    int generation() const { return m_generation; }
    bool isRunning() const { return m_pending != nullptr; }

private:
    QCoro::Task<void> runShared(int retries, std::shared_ptr<DiscoveryRun> run);
    static std::optional<QStringList> candidatesFrom(const QString& plain);
    // A named function, not a lambda: GCC 12 destroys the parameters of an
    // immediately invoked lambda coroutine twice.
    static QCoro::Task<std::optional<QString>> probe(QPointer<HostDiscovery> owner, QString base);

    Settings m_settings;
    AccountHttpClient* m_probeClient;
    std::shared_ptr<DiscoveryRun> m_pending;
    int m_generation = 0;
    std::function<void()> m_hostRetryHook;
};

} // namespace vantorel
