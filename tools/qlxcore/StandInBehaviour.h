#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace vantorel::qlxcore {

// What the behaviour file asks of the stand-in's live traffic.
struct TrafficFeeds {
    // Connections held open (0: none are made up).
    int connections = 0;
    // Request events a second while the listener is on.
    int requestsPerSecond = 0;
    // Log lines a second while the log feed is on.
    int logsPerSecond = 0;

    friend bool operator==(const TrafficFeeds&, const TrafficFeeds&) = default;
};

// How tests bend the stand-in, one rule a line in a text file:
//   silent <method>        never answer it
//   slow <method> <ms>     answer it after a delay
//   crash <method>         abort on it
//   badutf8 <method>       answer it with bytes that are not UTF-8
//   garbage <method>       answer it with a text that is not JSON
//   fail <method>          answer a text method with an error text
//   connections <n>        hold n made-up connections (see StandInTraffic)
//   requests <n>           push n request events a second while the listener is on
//   logs <n>               push n log lines a second while the log feed is on
// A last word after the method (after the delay for slow) limits the rule to
// requests whose data text equals it: "garbage getExternalProvider broken".
// The file is the second argument, or "qlxcore-behaviour" in the home folder;
// it is read again before every request, so a test can change it on the fly.
class StandInBehaviour final {
public:
    enum class Kind { normal, silent, slow, crash, badUtf8, garbage, fail };
    struct Rule {
        Kind kind = Kind::normal;
        int delayMs = 0;
        // Only requests with this data text; any request when absent.
        std::optional<QString> data;
    };

    static StandInBehaviour read(const QStringList& files);
    Rule ruleFor(const QString& method, const QString& data = {}) const;
    TrafficFeeds feeds() const { return m_feeds; }

private:
    TrafficFeeds m_feeds;
    QMultiMap<QString, Rule> m_rules;
};

} // namespace vantorel::qlxcore
