/*
 * Keeps a table of invented connections and pushes invented request events and log lines, driven
 * by two timers. The one-second tick rereads the wanted figures, grows the byte counts and
 * replaces a few connections; the faster feed works from the figures last read and sends events
 * while listening or logging is on. Switching either on or off also rereads the figures at once.
 * Held connections and request events both come from makeConnection(), which derives them from a
 * running number.
 */
#include "StandInTraffic.h"

#include <QDateTime>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace vantorel::qlxcore {

namespace {

constexpr int kFeedIntervalMs = 50;

// Names as users give their proxies: with blanks and emoji.
const std::array<QString, 8> kChainNames = {
    u"🇯🇵 Tokyo 01"_s, u"🇺🇸 Los Angeles"_s, u"Auto Select"_s, u"🚀 Proxy"_s,
    u"🇸🇬 Singapore 02"_s, u"Fallback Group"_s, u"🇭🇰 Hong Kong"_s, u"DIRECT"_s,
};
const std::array<QString, 6> kProcesses = {
    u"Safari"_s, u"curl"_s, u"Google Chrome H"_s, u"mail"_s, u""_s, u"Telegram"_s,
};
const std::array<QString, 5> kRules = {u"DomainSuffix"_s, u"GeoIP"_s, u"Match"_s, u"DomainKeyword"_s, u"IPCIDR"_s};
// Listing info twice makes it twice as likely as each other level.
const std::array<const char*, 5> kLevels = {"info", "info", "warning", "debug", "error"};

// A small mix so that two numbers apart give unrelated texts.
quint64 mix(quint64 value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    return value ^ (value >> 33);
}

} // namespace

StandInTraffic::StandInTraffic(std::function<TrafficFeeds()> readFeeds, Push push, QObject* parent)
    : QObject(parent)
    , m_readFeeds(std::move(readFeeds))
    , m_push(std::move(push))
{
    m_tickTimer.setInterval(1000);
    connect(&m_tickTimer, &QTimer::timeout, this, &StandInTraffic::tick);
    m_tickTimer.start();
    m_feedTimer.setInterval(kFeedIntervalMs);
    connect(&m_feedTimer, &QTimer::timeout, this, &StandInTraffic::feed);
    m_feedTimer.start();
}

// Slices of one hash choose the fields, so a number gives the same connection each time, except
// that the start time is counted back from the current clock.
TrackerInfo StandInTraffic::makeConnection(quint64 number)
{
    // mix(0) is 0, which would give connection 0 the first choice in each field; adding 1 avoids
    // that.
    const quint64 h = mix(number + 1);
    TrackerInfo info;
    // The running number keeps ids distinct even when the five hash digits, padded with zeros,
    // happen to match.
    info.id = u"c%1-%2"_s.arg(number).arg(h % 100000, 5, 10, QChar(u'0'));
    info.upload = qint64(h % 4096);
    info.download = qint64((h >> 12) % 65536);
    // Started some seconds to hours ago; whole seconds keep the text stable.
    const qint64 ago = qint64((h >> 20) % 7200);
    const QDateTime start = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - ago);
    info.start = DateTime::fromQDateTime(start).toUtc();
    Metadata& m = info.metadata;
    m.uid = (h >> 8) % 3 == 0 ? 0 : qint64(500 + (h >> 30) % 10);
    m.network = (h >> 5) % 4 == 0 ? u"udp"_s : u"tcp"_s;
    m.sourceIP = u"192.168.1.%1"_s.arg(2 + (h >> 9) % 200);
    m.sourcePort = QString::number(40000 + (h >> 14) % 20000);
    m.destinationIP = u"203.0.%1.%2"_s.arg((h >> 22) % 256).arg((h >> 30) % 256);
    m.destinationPort = (h >> 3) % 5 == 0 ? u"80"_s : u"443"_s;
    m.host = (h >> 7) % 6 == 0 ? QString() : u"site-%1.example.com"_s.arg(number % 997);
    m.dnsMode = (h >> 11) % 4 == 0 ? std::optional<DnsMode>() : std::optional<DnsMode>(DnsMode::fakeIp);
    m.process = kProcesses[(h >> 13) % kProcesses.size()];
    m.processPath = m.process.isEmpty() ? QString() : u"/Applications/"_s + m.process;
    m.remoteDestination = m.destinationIP;
    m.destinationGeoIP = (h >> 17) % 2 ? QList<QString> {u"JP"_s} : QList<QString> {};
    m.destinationIPASN = (h >> 19) % 3 == 0 ? QString() : u"AS%1 Example Net"_s.arg(2000 + (h >> 40) % 5000);
    // One to three chain entries. Each takes the next 3 bits of the hash, from bits 26, 29 and 32,
    // which is just enough to index 8 names; a name may repeat.
    const int chains = 1 + int((h >> 24) % 3);
    for (int i = 0; i < chains; ++i)
        info.chains.append(kChainNames[(h >> (26 + 3 * i)) % kChainNames.size()]);
    info.rule = kRules[(h >> 36) % kRules.size()];
    info.rulePayload = info.rule == u"Match"_s ? QString() : u"example.com"_s;
    return info;
}

Json StandInTraffic::connectionsJson() const
{
    Json list = Json::array();
    for (const TrackerInfo& info : m_connections)
        list.push_back(info.toJson());
    return list;
}

bool StandInTraffic::close(const QString& id)
{
    const auto found
        = std::find_if(m_connections.begin(), m_connections.end(), [&id](const TrackerInfo& c) { return c.id == id; });
    if (found == m_connections.end())
        return false;
    m_connections.erase(found);
    return true;
}

void StandInTraffic::setListening(bool on)
{
    m_listening = on;
    refresh();
}

void StandInTraffic::setLogging(bool on)
{
    m_logging = on;
    refresh();
}

void StandInTraffic::refresh()
{
    m_feeds = m_readFeeds ? m_readFeeds() : TrafficFeeds {};
    fill();
}

// Surplus connections go from the end, newest first. Numbers are not reused, so one opened after a
// close gets a new id. A negative target counts as 0.
void StandInTraffic::fill()
{
    const qsizetype target = std::max(0, m_feeds.connections);
    while (m_connections.size() > target)
        m_connections.removeLast();
    while (m_connections.size() < target)
        m_connections.append(makeConnection(m_nextConnection++));
}

void StandInTraffic::tick()
{
    m_feeds = m_readFeeds ? m_readFeeds() : TrafficFeeds {};
    for (TrackerInfo& info : m_connections) {
        info.upload += qint64(m_random() % 2048);
        info.download += qint64(m_random() % 32768);
    }
    // A few close, and as many new ones open.
    const int churn = std::max(1, m_feeds.connections / 50);
    for (int i = 0; i < churn && !m_connections.isEmpty(); ++i)
        m_connections.removeAt(qsizetype(m_random() % quint64(m_connections.size())));
    fill();
}

void StandInTraffic::feed()
{
    const double share = kFeedIntervalMs / 1000.0;
    if (m_listening && m_feeds.requestsPerSecond > 0) {
        // Fractions of an event carry over to the next run. At 30 per second a run adds 1.5, so
        // runs send 1 and 2 in turn; at 5 per second it adds 0.25 and every fourth run sends one.
        // Nothing is added while listening is off, so switching it on brings no backlog.
        m_requestsOwed += m_feeds.requestsPerSecond * share;
        // The offset keeps request numbers, and with them the ids, apart from those of held
        // connections, which count from 0.
        for (; m_requestsOwed >= 1; m_requestsOwed -= 1)
            m_push("request", makeConnection(1'000'000'000ULL + m_nextRequest++).toJson());
    }
    if (m_logging && m_feeds.logsPerSecond > 0) {
        m_logsOwed += m_feeds.logsPerSecond * share;
        for (; m_logsOwed >= 1; m_logsOwed -= 1) {
            const quint64 n = m_nextLog++;
            const char* level = kLevels[mix(n) % kLevels.size()];
            const QString payload = u"[TCP] 192.168.1.%1:%2 --> site-%3.example.com:443 match DomainSuffix using 🚀 Proxy"_s
                                        .arg(2 + n % 200)
                                        .arg(40000 + n % 20000)
                                        .arg(n);
            m_push("log", Json {{"LogLevel", level}, {"Payload", payload.toStdString()}});
        }
    }
}

} // namespace vantorel::qlxcore
