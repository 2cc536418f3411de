/*
 * Picks one support destination from the cached panel configuration and opens it.
 * contactSupportTarget decides without side effects, and openContactSupport acts on the kind it
 * returns: a toast when nothing is configured or the link is bad, the link opener for a "tg" link,
 * a web view page for the rest. That page gets its content as a property map, through the pushPage
 * service when one is set and otherwise through the shell's push signal.
 */
#include "pages/panel/more/ContactSupport.h"

#include "account/AccountLog.h"
#include "account/AccountSession.h"
#include "components/PanelToasts.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/auth/SupportLinks.h"
#include "shell/ShellContext.h"

#include <QQmlEngine>

namespace vantorel {

// An absent value and one of only spaces count alike: a script of three spaces trims to empty, so
// the chat link is tried next. With both empty the target keeps its default kind, notConfigured.
SupportTarget contactSupportTarget(const std::optional<PanelAppConfig>& config)
{
    const auto trimmed = [](const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); };
    const QString script = config ? trimmed(config->chatScript) : QString();
    const QString chatLink = config ? trimmed(config->chatLink) : QString();
    const QString website = config ? trimmed(config->website) : QString();
    SupportTarget target;
    // The script wins over the link, yet the link still counts here, as it helps to choose the
    // base URL of the chat page.
    if (!script.isEmpty()) {
        target.kind = SupportTarget::Kind::chatPage;
        target.html = buildSupportChatPage(script);
        target.baseUrl = supportPageBaseUrl(chatLink, website);
        return target;
    }
    if (!chatLink.isEmpty()) {
        const QString normalised = normalizeSupportLink(chatLink);
        // Strict parsing makes a malformed link invalid where QUrl's default mode would try to
        // repair it. A link that has no scheme even after normalising is bad too.
        const QUrl url(normalised, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty())
            target.kind = SupportTarget::Kind::badLink;
        else if (url.scheme() == QStringLiteral("tg"))
            target.kind = SupportTarget::Kind::external;
        else
            target.kind = SupportTarget::Kind::link;
        target.url = normalised;
        return target;
    }
    return target;
}

QUrl panelWebViewPageSource()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/more/PanelWebViewPage.qml"));
}

QVariantMap webViewPageProperties(const QString& title, const SupportTarget& target)
{
    QVariantMap properties { { QStringLiteral("title"), title } };
    if (target.kind == SupportTarget::Kind::chatPage) {
        properties.insert(QStringLiteral("html"), target.html);
        properties.insert(QStringLiteral("baseUrl"), target.baseUrl.value_or(QString()));
    } else {
        properties.insert(QStringLiteral("url"), target.url);
    }
    return properties;
}

void openContactSupport(QObject* context)
{
    const PanelPageServices* services = panelPageServices(context);
    std::optional<PanelAppConfig> config;
    // A cache that cannot be read leaves the configuration empty, so the user sees the "not
    // configured" toast and the log holds the cause.
    try {
        if (services && services->session)
            config = services->session->loadCachedAppConfig();
    } catch (const std::exception& error) {
        AccountLog::warn(QStringLiteral("[support] cached configuration unreadable: ") + QString::fromUtf8(error.what()));
    }
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    const SupportTarget target = contactSupportTarget(config);
    switch (target.kind) {
    case SupportTarget::Kind::notConfigured:
        showErrorToast(texts.panelContactSupportNotConfigured());
        return;
    case SupportTarget::Kind::badLink:
        showErrorToast(texts.panelCannotOpenLink());
        return;
    case SupportTarget::Kind::external:
        if (!services || !services->openUrl || !services->openUrl(QUrl(target.url)))
            showErrorToast(texts.panelCannotOpenLink());
        return;
    case SupportTarget::Kind::chatPage:
    case SupportTarget::Kind::link:
        break;
    }
    const QVariantMap properties = webViewPageProperties(texts.panelContactSupport(), target);
    if (services && services->pushPage) {
        services->pushPage(panelWebViewPageSource(), properties);
        return;
    }
    if (ShellContext* shell = ShellContext::of(qmlEngine(context)))
        Q_EMIT shell->pushRequested(panelWebViewPageSource(), properties);
}

} // namespace vantorel
