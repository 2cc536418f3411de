/*
 * Keeps the API host names in one function-local static list, which the collector fills and the
 * two readers share.
 */
#include "account/KnownApiHosts.h"

#include <QUrl>

namespace vantorel {

namespace {

QStringList& hostList()
{
    static QStringList list;
    return list;
}

} // namespace

QStringList KnownApiHosts::hosts()
{
    return hostList();
}

bool KnownApiHosts::contains(const QString& host)
{
    // Only the argument is lowered, because stored names are lower case already.
    return !host.isEmpty() && hostList().contains(host.toLower());
}

void KnownApiHosts::collectCandidateHosts(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        QString text = candidate.trimmed();
        // QUrl finds a host only behind "://"; without it "api.example.com/v1" would parse as a
        // path and add nothing.
        if (!text.contains(QStringLiteral("://")))
            text.prepend(QStringLiteral("scheme://"));
        const QString host = QUrl(text).host().toLower();
        if (!host.isEmpty() && !hostList().contains(host))
            hostList().append(host);
    }
}

} // namespace vantorel
