#pragma once

#include "StandInBehaviour.h"
#include "common/Json.h"
#include "model/protocol/TrackerInfo.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <random>

namespace vantorel::qlxcore {

// Made-up live traffic: connections whose figures grow every second while a
// few close and others open, and request events and log lines pushed at a
// rate. Everything comes from a seeded generator, so two runs of one
// behaviour file see the same connections in the same order.
class StandInTraffic final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StandInTraffic)

public:
    using Push = std::function<void(const char* type, const Json& data)>;
    StandInTraffic(std::function<TrafficFeeds()> readFeeds, Push push, QObject* parent = nullptr);

    void setListening(bool on);
    void setLogging(bool on);
    // Reads the behaviour file again and fills the connections up to their number.
    void refresh();

    // The connections held, oldest first.
    Json connectionsJson() const;
    // False when no such connection was held.
    bool close(const QString& id);
    void closeAll() { m_connections.clear(); }

    // One connection as the generator makes it; number picks it.
    static TrackerInfo makeConnection(quint64 number);

private:
    void tick();
    void feed();
    void fill();

    std::function<TrafficFeeds()> m_readFeeds;
    Push m_push;
    TrafficFeeds m_feeds;
    QTimer m_tickTimer;
    QTimer m_feedTimer;
    std::mt19937 m_random { 20240501 };
    QList<TrackerInfo> m_connections;
    quint64 m_nextConnection = 0;
    quint64 m_nextRequest = 0;
    quint64 m_nextLog = 0;
    double m_requestsOwed = 0;
    double m_logsOwed = 0;
    bool m_listening = false;
    bool m_logging = false;
};

} // namespace vantorel::qlxcore
