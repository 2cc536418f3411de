/*
 * Turns install links into calls of one handler, and queues their URLs while no handler is set.
 */
#include "profiles/AppLinkHandler.h"

#include "common/AppLog.h"

#include <QUrlQuery>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

void AppLinkHandler::listenAppLinks(InstallHandler handler)
{
    logAppMessage(u"initAppLinksListen"_s);
    cancelAppLinks();
    m_handler = std::move(handler);
    // The queue is emptied before the first call, so a link that arrives while the handler runs
    // cannot disturb this loop.
    const QList<QString> waiting = std::exchange(m_waiting, {});
    for (const QString& url : waiting) {
        if (m_handler)
            m_handler(url);
    }
}

void AppLinkHandler::cancelAppLinks()
{
    m_handler = nullptr;
}

void AppLinkHandler::handleAppLink(const QUrl& link)
{
    const std::optional<QString> url = installUrlOf(link);
    if (!url)
        return;
    if (m_handler)
        m_handler(*url);
    else
        m_waiting.append(*url);
}

std::optional<QString> AppLinkHandler::installUrlOf(const QUrl& link)
{
    if (link.host() != u"install-config"_s)
        return std::nullopt;
    const QUrlQuery query(link);
    if (!query.hasQueryItem(u"url"_s))
        return std::nullopt;
    // Full decoding turns "a%3Db" into "a=b". An empty "url=" still counts as present and gives an
    // empty string.
    return query.queryItemValue(u"url"_s, QUrl::FullyDecoded);
}

} // namespace vantorel
