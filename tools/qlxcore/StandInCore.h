#pragma once

#include "StandInBehaviour.h"
#include "StandInProfile.h"
#include "StandInTraffic.h"
#include "common/Json.h"

#include <QByteArray>
#include <QLocalSocket>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace vantorel::qlxcore {

// One run of the stand-in core: connects to the app's socket and answers its
// requests line by line; replies to slow requests may overtake others.
class StandInCore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StandInCore)

public:
    StandInCore(QString socketPath, QString behaviourFile, QObject* parent = nullptr);
    void start();

private:
    void readLines();
    void handleLine(const QByteArray& line);
    void dispatch(const QString& method, const QString& id, const Json& data);
    void answer(const QString& method, const QString& id, const Json& data, int code = 0);
    void pushEvent(const char* type, const Json& data);
    void writeLine(const QByteArray& line);
    void logLine(const QString& level, const QString& message);
    StandInBehaviour readBehaviour() const;

    QString initClash(const Json& data);
    QString setupConfig(const Json& data);
    Json getConfig(const QString& path, int& code);
    QString validateConfig(const QString& path);
    void testDelay(const QString& id, const Json& data);
    // Writes the named geodata file anew in the home folder; the error text, or empty.
    QString updateGeoData(const Json& params);
    QString deleteFile(const QString& path);
    Json providerJson(const StandInProfile::Provider& provider) const;
    // Checks side-loaded content and counts its entries; the error text, empty on success.
    QString sideLoadProvider(const Json& params);
    void lookUpExitCountry(const QString& id, const Json& params);
    QByteArray readConfigFile(const QString& path) const;

    QString m_socketPath;
    QString m_behaviourFile;
    QLocalSocket m_socket;
    QByteArray m_buffer;

    bool m_initialised = false;
    QString m_homeDir;
    QByteArray m_key;
    std::optional<StandInProfile> m_profile;
    bool m_logging = false;
    bool m_listening = false;
    Json m_connections = Json::array();
    // Made-up connections, requests and log lines as the behaviour file asks.
    StandInTraffic m_traffic;
    // Entries of side-loaded providers; others report 0.
    QMap<QString, qint64> m_providerCounts;

    qint64 m_upTotal = 0;
    qint64 m_downTotal = 0;
    qint64 m_upMark = 0;
    qint64 m_downMark = 0;
};

} // namespace vantorel::qlxcore
