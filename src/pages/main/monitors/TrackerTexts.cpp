/*
 * Tests records against the search and builds their display texts, keeping nothing between calls.
 * trackerQueryParts splits a query once, and matchesTrackerParts then tests the parts on each
 * record. The row's subtitle and the detail rows share withUid and traffic, so a change to either
 * helper shows in both places.
 */
#include "pages/main/monitors/TrackerTexts.h"

#include "common/EnumInfo.h"

#include <QStringBuilder>

using namespace Qt::StringLiterals;

namespace vantorel {

namespace {

bool containsPart(const TrackerInfo& info, const QString& part)
{
    const Metadata& m = info.metadata;
    if (m.network.contains(part, Qt::CaseInsensitive) || m.host.contains(part, Qt::CaseInsensitive)
        || m.destinationIP.contains(part, Qt::CaseInsensitive) || m.process.contains(part, Qt::CaseInsensitive))
        return true;
    // Joining lets a part reach across two names: the chains "AB" and "CD" form "ABCD", which
    // contains "bc".
    return info.chains.join(QString()).contains(part, Qt::CaseInsensitive);
}

QString withUid(const Metadata& m)
{
    // Process "curl" with uid 1000 gives "curl(1000)", and an empty process with that uid still
    // gives "(1000)".
    return m.uid != 0 ? m.process % u'(' % QString::number(m.uid) % u')' : m.process;
}

QString traffic(qint64 bytes)
{
    return toTrafficShow(double(bytes)).show();
}

} // namespace

QStringList trackerQueryParts(const QString& query)
{
    // simplified also turns tabs and line breaks into single blanks, so "  a   b " gives a and b.
    // An empty query gives no parts, which filters nothing out.
    return query.simplified().split(u' ', Qt::SkipEmptyParts);
}

bool matchesTrackerParts(const TrackerInfo& info, const QStringList& parts, const QStringList& keywords)
{
    // Keywords are compared whole and with case, unlike the query's parts: the keyword "Auto" does
    // not match a chain named "auto" or "Auto 1".
    for (const QString& keyword : keywords)
        if (!info.chains.contains(keyword) && info.metadata.process != keyword)
            return false;
    for (const QString& part : parts)
        if (!containsPart(info, part))
            return false;
    return true;
}

bool matchesTrackerFilter(const TrackerInfo& info, const QString& query, const QStringList& keywords)
{
    return matchesTrackerParts(info, trackerQueryParts(query), keywords);
}

// Keeps the order of the state's list and copies each matching record.
QList<TrackerInfo> filterTrackerInfos(const TrackerInfosState& state)
{
    QList<TrackerInfo> shown;
    const QStringList parts = trackerQueryParts(state.query);
    for (const TrackerInfo& info : state.trackerInfos)
        if (matchesTrackerParts(info, parts, state.keywords))
            shown.append(info);
    return shown;
}

QString trackerTitle(const TrackerInfo& info)
{
    const Metadata& m = info.metadata;
    QStringList address;
    if (!m.host.isEmpty())
        address.append(m.host);
    if (!m.destinationIP.isEmpty())
        address.append(m.destinationIP);
    return m.network % u"://" % address.join(u'/') % u':' % m.destinationPort;
}

QString trackerProcessText(const Metadata& metadata)
{
    return withUid(metadata).trimmed();
}

QString trackerSubtitle(const TrackerInfo& info, const QDateTime& now, const RelativeTimeTexts& texts)
{
    const QString process = trackerProcessText(info.metadata);
    // Declared as QString, not auto: with QStringBuilder the % operator gives an expression that
    // may refer to temporaries, and += below needs a real string.
    QString line = relativeTimeText(info.start.toQDateTime(), now, texts) % u" · ";
    if (!process.isEmpty())
        line += process % u" · ";
    return line % traffic(info.upload) % u" ↑ " % traffic(info.download) % u" ↓";
}

QList<DetailRow> connectionDetailRows(const TrackerInfo& info)
{
    const Metadata& m = info.metadata;
    QList<DetailRow> rows;
    // The value is built before when is looked at, so each argument has to be valid even for a row
    // that is left out.
    const auto add = [&rows](const char16_t* key, const QString& value, bool when = true) {
        if (when)
            rows.append({QString::fromUtf16(key), value});
    };
    add(u"creationTime", formatDateTimeToSeconds(info.start.toQDateTime()));
    const QString process = withUid(m);
    add(u"process", process, !process.isEmpty());
    add(u"networkType", m.network);
    // The rule "DOMAIN" with payload "example.com" reads "DOMAIN(example.com)"; without a payload
    // the rule stands alone.
    add(u"rule", info.rulePayload.isEmpty() ? info.rule : info.rule % u'(' % info.rulePayload % u')');
    add(u"host", m.host, !m.host.isEmpty());
    add(u"source", m.sourcePort.isEmpty() ? m.sourceIP : m.sourceIP % u':' % m.sourcePort, !m.sourceIP.isEmpty());
    add(u"destination", m.destinationPort.isEmpty() ? m.destinationIP : m.destinationIP % u':' % m.destinationPort,
        !m.destinationIP.isEmpty());
    add(u"upload", traffic(info.upload));
    add(u"download", traffic(info.download));
    add(u"destinationGeoIP", m.destinationGeoIP.join(u' '), !m.destinationGeoIP.isEmpty());
    add(u"destinationIPASN", m.destinationIPASN, !m.destinationIPASN.isEmpty());
    // The inner test keeps an unset dnsMode from being dereferenced, as the last argument alone
    // would come too late.
    add(u"dnsMode", m.dnsMode ? enumValueName(*m.dnsMode) : QString(), m.dnsMode.has_value());
    add(u"specialProxy", m.specialProxy, !m.specialProxy.isEmpty());
    add(u"specialRules", m.specialRules, !m.specialRules.isEmpty());
    add(u"remoteDestination", m.remoteDestination, !m.remoteDestination.isEmpty());
    return rows;
}

} // namespace vantorel
