#pragma once

// The service's configured support links and the page that hosts its chat script.

#include <QString>

#include <optional>

namespace vantorel {

// "https://" and "tg://" links stay, "http://" becomes "https://", anything
// else gets "https://" in front. Case-sensitive; blanks are kept.
QString normalizeSupportLink(const QString& link);

// The origin ("scheme://host/") of the chat link, else of the website, each
// trimmed and normalised; the first https one with a host. The chat script
// runs as if loaded from it, so a "tg://" chat link passes on to the website;
// with neither the page is shown from about:blank.
std::optional<QString> supportPageBaseUrl(const std::optional<QString>& chatLink, const std::optional<QString>& website);

// The HTML document that runs the chat service's script full screen and opens its chat.
QString buildSupportChatPage(const QString& chatScript);

} // namespace vantorel
