#pragma once

// The intake of install links ("<scheme>://install-config?url=<subscription>"):
// each link that arrives goes to handleAppLink, which hands the subscription
// URL to the install handler. A link that comes before the handler is stored
// (a second launch during start-up) is kept and handed over once it is.

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace vantorel {

class AppLinkHandler final {
public:
    using InstallHandler = std::function<void(const QString& url)>;

    AppLinkHandler() = default;
    AppLinkHandler(const AppLinkHandler&) = delete;
    AppLinkHandler& operator=(const AppLinkHandler&) = delete;

    // Stores the handler ("initAppLinksListen" in the in-app log) and hands it
    // the links kept so far, in their order.
    void listenAppLinks(InstallHandler handler);
    // Drops the handler; later links are kept again.
    void cancelAppLinks();
    bool isListening() const { return bool(m_handler); }

    void handleAppLink(const QUrl& link);

    // The subscription URL of an install link: its host "install-config" and
    // the decoded "url" query parameter; none for every other link.
    static std::optional<QString> installUrlOf(const QUrl& link);

private:
    InstallHandler m_handler;
    QList<QString> m_waiting;
};

} // namespace vantorel
