/*
 * Feeds the More tab with the website and the version, and starts the silent update check. When
 * the page starts, the cached website is published first and the fetched configuration replaces it
 * later, while the update check waits for a frame of the page. openWebsite checks the stored
 * website at the moment of the tap and shows a toast when it cannot be opened.
 */
#include "pages/panel/more/PanelMoreModel.h"

#include "account/AccountApi.h"
#include "account/AccountSession.h"
#include "common/AppVersion.h"
#include "common/Detached.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/auth/AuthRequests.h"
#include "pages/panel/auth/SupportLinks.h"
#include "pages/panel/more/ContactSupport.h"
#include "pages/panel/more/UpdateCheck.h"

#include <QQuickWindow>

namespace vantorel {

namespace {

std::optional<QString> websiteOf(const std::optional<PanelAppConfig>& config)
{
    return config ? config->website : std::nullopt;
}

// A missing session and an unreadable cache both come back as no configuration, so callers need no
// error path of their own.
std::optional<PanelAppConfig> cachedConfig(AccountSession* session)
{
    try {
        return session ? session->loadCachedAppConfig() : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

PanelMoreModel::PanelMoreModel(QObject* parent)
    : PanelPageModel(parent)
{
}

PanelMoreModel::~PanelMoreModel() = default;

QString PanelMoreModel::versionText() const
{
    return m_version.isEmpty() ? QStringLiteral("...") : QStringLiteral("v") + m_version;
}

void PanelMoreModel::started()
{
    // A QCoro task runs at once up to its first wait, so a cached website is already set before
    // the version is read.
    runDetached(refreshAppConfig(), QStringLiteral("more page config"));
    m_version = appVersion();
    Q_EMIT versionChanged();
    m_page = page();
    watchFirstFrame();
}

// Without a window there is no frame to wait for, so the method calls itself again once the page's
// window changes. The single-shot connections keep one wait from firing twice.
void PanelMoreModel::watchFirstFrame()
{
    if (!m_started || !m_page || m_firstFrameSeen)
        return;
    QQuickWindow* window = m_page->window();
    if (!window) {
        connect(m_page, &QQuickItem::windowChanged, this, &PanelMoreModel::watchFirstFrame, Qt::SingleShotConnection);
        return;
    }
    // frameSwapped can come from the render thread. The queued connection brings the call back to
    // this object's thread, where the page may be touched.
    connect(window, &QQuickWindow::frameSwapped, this, &PanelMoreModel::onFirstFrame,
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // Asks for a frame, since a scene with nothing to redraw might not swap one and the signal
    // would not come.
    window->update();
}

void PanelMoreModel::onFirstFrame()
{
    if (m_firstFrameSeen || !m_page || !m_page->isVisible())
        return;
    // Set before the check starts, so a second queued frame signal cannot start another one.
    m_firstFrameSeen = true;
    runDetached(checkForUpdate(this, m_services, true), QStringLiteral("silent update check"));
}

void PanelMoreModel::setWebsite(std::optional<QString> website)
{
    if (m_website == website)
        return;
    m_website = std::move(website);
    Q_EMIT websiteChanged();
}

QCoro::Task<> PanelMoreModel::refreshAppConfig()
{
    QPointer<PanelMoreModel> self(this);
    // Copied before the wait: after it this object may be gone, and its members with it.
    const PanelPageServices services = m_services;
    std::optional<PanelAppConfig> config = cachedConfig(services.session);
    if (config)
        setWebsite(websiteOf(config));
    if (services.api && services.session) {
        try {
            QCoro::Task<AccountApi::Json> fetching = services.api->config();
            const AccountApi::Json answer = co_await fetching;
            // Only a successful answer with non-null data replaces the cache. It is then read back
            // from the session, so the fresh website goes through the same parsing as the cached
            // one.
            if (answerSucceeded(answer) && answer.contains("data") && !answer["data"].is_null()) {
                services.session->saveAppConfigCache(answer["data"]);
                config = cachedConfig(services.session);
            }
        } catch (const std::exception&) {
            // The cached website stays in use; nothing is shown.
        }
    }
    // After a failed fetch this is still the cached website, and setWebsite emits nothing for an
    // equal value.
    if (self)
        self->setWebsite(websiteOf(config));
}

PanelMoreModel::WebsiteTarget PanelMoreModel::websiteTarget() const
{
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    const QString website = m_website.value_or(QString()).trimmed();
    if (website.isEmpty())
        return { {}, texts.panelWebsiteNotConfigured() };
    const QUrl url(normalizeSupportLink(website), QUrl::StrictMode);
    // A "tg" address may lack a host, but other schemes need one: "tg:resolve" passes this test,
    // "mailto:x" does not.
    if (!url.isValid() || url.scheme().isEmpty() || (url.scheme() != u"tg" && url.host().isEmpty()))
        return { {}, texts.panelCannotOpenLink() };
    return { url, {} };
}

void PanelMoreModel::openWebsite()
{
    const WebsiteTarget target = websiteTarget();
    if (!target.error.isEmpty()) {
        toast(target.error, false);
        return;
    }
    const bool opened = m_services.openUrl && m_services.openUrl(target.url);
    if (!opened)
        toast(l10n::AppLocalizations::current().panelCannotOpenBrowser(), false);
}

void PanelMoreModel::contactSupport()
{
    openContactSupport(this);
}

} // namespace vantorel
