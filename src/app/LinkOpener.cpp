/*
 * Checks a link before it leaves the app and passes an accepted one to the injected opener; false
 * means either a refusal or an opener that reported failure.
 */
#include "app/LinkOpener.h"

#include "common/DebugLogFile.h"

#include <QDesktopServices>
#include <QStringBuilder>

namespace vantorel {

LinkOpener::LinkOpener(PlatformOpen open, DebugLogFile* log)
    : m_open(open ? std::move(open) : PlatformOpen([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
    , m_log(log)
{
}

bool LinkOpener::isAllowedScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    return scheme == u"tg";
}

bool LinkOpener::openUrlInBrowser(const QUrl& url) const
{
    if (!url.isValid() || !isAllowedScheme(url)) {
        // The scheme only: a refused link may carry a token in its query.
        (m_log ? *m_log : DebugLogFile::instance())
            .logWarning(u"[url] refused to open a link with scheme \"" % url.scheme() % u'"');
        return false;
    }
    return m_open(url);
}

} // namespace vantorel
