/*
 * Prepares what the support chat view needs: an https base address taken from the configured
 * links, and an HTML document wrapped around the chat script. Each link is normalised before it is
 * parsed, so one written without a scheme can still supply the host.
 */
#include "pages/panel/auth/SupportLinks.h"

#include <QUrl>

namespace vantorel {

QString normalizeSupportLink(const QString& link)
{
    if (link.startsWith(QStringLiteral("https://")) || link.startsWith(QStringLiteral("tg://")))
        return link;
    if (link.startsWith(QStringLiteral("http://")))
        return QStringLiteral("https://") + link.mid(7);
    return QStringLiteral("https://") + link;
}

std::optional<QString> supportPageBaseUrl(const std::optional<QString>& chatLink, const std::optional<QString>& website)
{
    // The order is the preference: the website is looked at only when the chat link is missing,
    // blank or rejected below.
    for (const std::optional<QString>& candidate : { chatLink, website }) {
        const QString text = candidate.value_or(QString()).trimmed();
        if (text.isEmpty())
            continue;
        // Strict parsing makes a malformed link invalid instead of repairing it, and the loop
        // moves on to the next candidate.
        const QUrl url(normalizeSupportLink(text), QUrl::StrictMode);
        // A chat channel (tg://) is no origin for the page: the website may be.
        if (!url.isValid() || url.host().isEmpty() || url.scheme() != QStringLiteral("https"))
            continue;
        // Only the scheme and host are kept, so a path or query in the configured link does not
        // reach the base address.
        return url.scheme() + QStringLiteral("://") + url.host() + u'/';
    }
    return std::nullopt;
}

QString buildSupportChatPage(const QString& chatScript)
{
    // The order of the script blocks matters: the settings must exist before chatScript runs, and
    // the opener comes last. Widgets may load late, so the opener tries once at once and then
    // every 500 ms for 40 ticks, 41 calls over about 20 seconds. Each widget has its own try
    // block, so an error in one does not keep the others from opening.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1, maximum-scale=1\">\n"
               "<style>html,body{margin:0;padding:0;width:100%;height:100%;background:#fff;overflow:hidden;}"
               "#vq-chat{position:fixed;inset:0;width:100vw;height:100vh;}</style>\n"
               "</head>\n<body>\n<div id=\"vq-chat\"></div>\n"
               "<script>\n"
               "window.ChatraSetup = { mode: 'frame', injectTo: 'vq-chat' };\n"
               "window.__ssc = window.__ssc || {};\n"
               "window.__ssc.setting = Object.assign({ hideIcon: true }, window.__ssc.setting || {});\n"
               "</script>\n<script>\n")
        + chatScript
        + QStringLiteral(
            "\n</script>\n<script>\n"
            "(function () {\n"
            "  function openChat() {\n"
            "    try { if (window.Chatra) window.Chatra('openChat', true); } catch (e) {}\n"
            "    try { if (window.ssq) window.ssq('chatOpen'); } catch (e) {}\n"
            "    try { if (window.$crisp) { window.$crisp.push(['do','chat:show']);"
            " window.$crisp.push(['do','chat:open']); } } catch (e) {}\n"
            "  }\n"
            "  openChat();\n"
            "  var runs = 0;\n"
            "  var timer = setInterval(function () {\n"
            "    openChat();\n"
            "    runs += 1;\n"
            "    if (runs >= 40) clearInterval(timer);\n"
            "  }, 500);\n"
            "})();\n"
            "</script>\n</body>\n</html>\n");
}

} // namespace vantorel
