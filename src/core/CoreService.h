#pragma once

#include "core/CoreConnection.h"
#include "model/protocol/ChangeProxyParams.h"
#include "model/protocol/Delay.h"
#include "model/protocol/ExternalProvider.h"
#include "model/protocol/InitParams.h"
#include "model/protocol/ProxiesData.h"
#include "model/protocol/Result.h"
#include "model/protocol/SetupParams.h"
#include "model/protocol/TrackerInfo.h"
#include "model/protocol/Traffic.h"
#include "model/protocol/UpdateGeoDataParams.h"
#include "model/protocol/UpdateParams.h"

#include <QCoroTask>
#include <QHash>

#include <chrono>
#include <functional>
#include <optional>

namespace vantorel {

// The app's typed face of the core protocol: one operation per request method,
// each with its data, time limit, result type and the value given when the
// core does not answer.
class CoreService final {
    Q_DISABLE_COPY_MOVE(CoreService)

public:
    using Limits = QHash<ActionMethod, std::chrono::milliseconds>;

    // The time limit of each method that does not use the link's default.
    static Limits defaultLimits();

    // limits replaces entries of defaultLimits() (tests shorten them).
    explicit CoreService(CoreConnection& connection, Limits limits = {});

    CoreConnection& connection() const { return m_connection; }
    std::optional<std::chrono::milliseconds> limitFor(ActionMethod method) const;

    bool isCoreConnected() const { return m_connection.isCoreConnected(); }
    QCoro::Task<QString> startCore() { return m_connection.startCore(); }
    QCoro::Task<bool> stopCore(bool wait) { return m_connection.stopCore(wait); }

    QCoro::Task<bool> initClash(InitParams params);
    QCoro::Task<bool> getIsInit();
    QCoro::Task<bool> startListener();
    QCoro::Task<bool> stopListener();
    // onStarted runs once the request is under way, before it is written.
    QCoro::Task<QString> setupConfig(SetupParams params, std::function<void()> onStarted = {});
    QCoro::Task<Result<AnyValue>> getConfig(QString path);
    QCoro::Task<QString> validateConfig(QString path);
    QCoro::Task<QString> updateConfig(UpdateParams params);
    QCoro::Task<ProxiesData> getProxies();
    QCoro::Task<QString> changeProxy(ChangeProxyParams params);
    QCoro::Task<Traffic> getTraffic(bool onlyStatisticsProxy);
    QCoro::Task<Traffic> getTotalTraffic(bool onlyStatisticsProxy);
    void resetTraffic();
    QCoro::Task<Delay> asyncTestDelay(QString proxyName, QString testUrl);
    // None when the core gave no answer: the caller keeps its previous list.
    // None when the core gave no answer or one that is not a connection list.
    QCoro::Task<std::optional<QList<TrackerInfo>>> getConnections();
    // The answer's text as records; none when it is not the answer's JSON.
    static std::optional<QList<TrackerInfo>> decodeConnections(const QString& text);
    QCoro::Task<bool> closeConnections();
    QCoro::Task<bool> resetConnections();
    QCoro::Task<bool> closeConnection(QString id);
    QCoro::Task<QList<ExternalProvider>> getExternalProviders();
    QCoro::Task<std::optional<ExternalProvider>> getExternalProvider(QString name);
    QCoro::Task<QString> updateExternalProvider(QString name);
    QCoro::Task<QString> sideLoadExternalProvider(QString name, QString data);
    // The core's answer (empty text: done; else the error), or none when no
    // answer came (no core, time-out): then nothing is known to be done.
    QCoro::Task<std::optional<QString>> updateGeoData(UpdateGeoDataParams params);
    QCoro::Task<QString> deleteFile(QString path);
    void startLog();
    void stopLog();
    QCoro::Task<QString> getProxyExitCountry(QString proxyName);
    // Throws CoreError when the reply is not a decimal number.
    QCoro::Task<qint64> getMemory();
    QCoro::Task<bool> forceGc();
    QCoro::Task<bool> crash();

private:
    template <class T> QCoro::Task<T> call(ActionMethod method, Json data, T fallback);
    QCoro::Task<QString> text(ActionMethod method, Json data = {});
    QCoro::Task<bool> truth(ActionMethod method, Json data = {});
    QCoro::Task<Traffic> traffic(ActionMethod method, bool onlyStatisticsProxy);

    CoreConnection& m_connection;
    Limits m_limits;
};

} // namespace vantorel
