/*
 * Turns the lines of the behaviour files into traffic numbers and a table of rules keyed by
 * method, then picks the rule for a request. read() goes through the files in the order given and
 * skips lines it cannot use, so a half-written file does not stop a test. ruleFor() answers from
 * that table and falls back to a normal rule.
 */
#include "StandInBehaviour.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace vantorel::qlxcore {

namespace {

bool readFeed(const QStringList& words, TrafficFeeds& feeds)
{
    bool number = false;
    const int value = words[1].toInt(&number);
    if (!number)
        return false;
    if (words[0] == u"connections"_s)
        feeds.connections = value;
    else if (words[0] == u"requests"_s)
        feeds.requestsPerSecond = value;
    else if (words[0] == u"logs"_s)
        feeds.logsPerSecond = value;
    else
        return false;
    return true;
}

} // namespace

StandInBehaviour StandInBehaviour::read(const QStringList& files)
{
    StandInBehaviour behaviour;
    for (const QString& path : files) {
        QFile file(path);
        // A missing file counts as one without rules.
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (const QString& line : lines) {
            const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
            if (words.size() < 2)
                continue;
            // Feed lines have two words, as "silent getConfig" has, so they are tried first; a
            // refused line goes on to the rules.
            if (words.size() == 2 && readFeed(words, behaviour.m_feeds))
                continue;
            Rule rule;
            qsizetype filterAt = 2;
            if (words[0] == u"silent"_s)
                rule.kind = Kind::silent;
            else if (words[0] == u"slow"_s && words.size() >= 3) {
                rule.kind = Kind::slow;
                // In "slow getConfig 250 a" the delay is 250 and the data filter is word 3, not
                // word 2.
                rule.delayMs = words[2].toInt();
                filterAt = 3;
            } else if (words[0] == u"crash"_s)
                rule.kind = Kind::crash;
            else if (words[0] == u"badutf8"_s)
                rule.kind = Kind::badUtf8;
            else if (words[0] == u"garbage"_s)
                rule.kind = Kind::garbage;
            else if (words[0] == u"fail"_s)
                rule.kind = Kind::fail;
            else
                continue;
            if (words.size() > filterAt)
                rule.data = words[filterAt];
            behaviour.m_rules.insert(words[1], rule);
        }
    }
    return behaviour;
}

StandInBehaviour::Rule StandInBehaviour::ruleFor(const QString& method, const QString& data) const
{
    // values() lists the latest insertion first, so of two equally fitting rules the later line
    // wins.
    const auto rules = m_rules.values(method);
    // A rule for this very data wins over one for every request.
    for (const Rule& rule : rules)
        if (rule.data && *rule.data == data)
            return rule;
    for (const Rule& rule : rules)
        if (!rule.data)
            return rule;
    return {};
}

} // namespace vantorel::qlxcore
