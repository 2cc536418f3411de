#pragma once

#include "core/LandingProxy.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace vantorel {

class SecureStore;

// The proxy name the landing proxy takes in the core's configuration.
inline const QString kLandingProxyName = QStringLiteral("🛬 Landing");

// The user's landing proxies and which one is in use, kept in the secure
// store. One instance for the app; the landing-proxy page changes its fields
// in place and saves it.
class LandingConfig final {
public:
    static inline const QString kStoreKey = QStringLiteral("vq_landing_proxy_v1");

    explicit LandingConfig(SecureStore& store);
    LandingConfig(const LandingConfig&) = delete;
    LandingConfig& operator=(const LandingConfig&) = delete;

    bool enabled = false;
    std::optional<QString> activeId;
    QList<LandingProxy> list;
    bool loaded = false;

    // Fills the fields from the store on the first call; later calls do
    // nothing. What cannot be read is skipped, keeping what was read before it.
    // A failing store leaves `loaded` false (the next call reads again).
    QCoro::Task<> loadLandingConfig();
    // Writes {"enabled", "activeId", "list"}; a failing store is ignored.
    // Nothing before a load succeeded, so the defaults never replace what is stored.
    QCoro::Task<> saveLandingConfig();

    // The active entry when the feature is on and the entry is usable.
    std::optional<LandingProxy> activeLandingProxy() const;

    Json toJson() const;

private:
    void readJson(const Json& json);

    SecureStore& m_store;
};

// The group the landing proxy dials out through: the target of the first
// MATCH rule that names a group, else the first select group, else the first
// named group.
std::optional<QString> findEntryGroup(const Json& config);

// A server address fit for a log line.
QString maskServerAddress(const QString& server);

// Adds the landing proxy to the configuration and points the rules that went
// to the entry group at it. Never fails: what it cannot do it logs and skips.
// Answers the number of rules rewritten, or nothing when it injected nothing.
std::optional<int> applyLandingProxy(Json& config, const LandingProxy& proxy);

// Loads the landing configuration and applies its active entry, if any.
QCoro::Task<> injectLandingProxy(Json& config, LandingConfig& landing);

} // namespace vantorel
