/*
 * Backs the web view page: it loads the web engine on demand, prepares the view and decides where
 * each navigation goes. The engine is looked up on first use and the result is kept, and
 * viewSource, profile and attachView all give up when it is unavailable. Once a view exists,
 * allowNavigation keeps pages of the shown host inside and sends other web addresses and "tg"
 * links to the opener. The load methods keep the state for the progress display.
 */
#include "pages/panel/more/PanelWebViewModel.h"

#include "account/AccountLog.h"
#include "common/AppPaths.h"
#include "components/RouteHelpers.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/more/WebEnginePlugin.h"

#include <QDir>

#include <unistd.h>

namespace vantorel {

namespace {

bool isWebScheme(const QString& scheme)
{
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

} // namespace

QString PanelWebViewModel::userAgent()
{
    return QStringLiteral("Mozilla/5.0 (iPhone; CPU iPhone OS 16_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
                          "Gecko) Version/16.0 Mobile/15E148 Safari/604.1");
}

// Stretches the chat panel over the whole view. The panel sits in a shadow root, which page
// scripts cannot reach when it is closed, so attachShadow is wrapped to force open mode and to
// record the roots. Roots attached before the script runs are not recorded, so it has to run
// early. The panel may appear late, so the fix repeats every 400 ms for 60 runs, about 24 seconds.
// The __ssPatch flag stops a second run from wrapping attachShadow twice.
QString PanelWebViewModel::chatWidgetPatchScript()
{
    return QStringLiteral(
        "(function () {\n"
        "  if (window.__ssPatch) return;\n"
        "  window.__ssPatch = true;\n"
        "  window.__ssShadows = window.__ssShadows || [];\n"
        "  try {\n"
        "    var attach = Element.prototype.attachShadow;\n"
        "    Element.prototype.attachShadow = function (options) {\n"
        "      var opened = Object.assign({}, options || {}, { mode: 'open' });\n"
        "      var root = attach.call(this, opened);\n"
        "      try { window.__ssShadows.push(root); } catch (e) {}\n"
        "      return root;\n"
        "    };\n"
        "  } catch (e) {}\n"
        "  function fix() {\n"
        "    try {\n"
        "      window.__ssShadows.forEach(function (root) {\n"
        "        var panel = root.getElementById ? root.getElementById('ss-chat-wrapper') : null;\n"
        "        if (!panel) return;\n"
        "        var s = panel.style;\n"
        "        s.setProperty('position', 'fixed', 'important');\n"
        "        ['inset', 'top', 'left', 'right', 'bottom'].forEach(function (p) { s.setProperty(p, '0', 'important'); });\n"
        "        ['width', 'height', 'max-height'].forEach(function (p) { s.setProperty(p, '100%', 'important'); });\n"
        "        var child = panel.firstElementChild;\n"
        "        if (child) {\n"
        "          child.style.setProperty('height', '100%', 'important');\n"
        "          child.style.setProperty('max-height', '100%', 'important');\n"
        "        }\n"
        "      });\n"
        "    } catch (e) {}\n"
        "  }\n"
        "  var runs = 0;\n"
        "  var timer = setInterval(function () {\n"
        "    fix();\n"
        "    runs += 1;\n"
        "    if (runs >= 60) clearInterval(timer);\n"
        "  }, 400);\n"
        "})();\n");
}

// Works in two ways: the style rule hides nav and footer elements as soon as they exist, and
// strip() removes them from the document. The observer repeats the removal for elements that page
// scripts add later. The style's id keeps a repeated run from adding it again.
QString PanelWebViewModel::pageStripScript()
{
    return QStringLiteral(
        "(function () {\n"
        "  function strip() {\n"
        "    try { document.querySelectorAll('nav,footer').forEach(function (e) { e.remove(); }); } catch (e) {}\n"
        "  }\n"
        "  try {\n"
        "    if (!document.getElementById('__vq_hide_navfoot')) {\n"
        "      var style = document.createElement('style');\n"
        "      style.id = '__vq_hide_navfoot';\n"
        "      style.textContent = 'nav,footer{display:none !important;}';\n"
        "      (document.head || document.documentElement).appendChild(style);\n"
        "    }\n"
        "  } catch (e) {}\n"
        "  strip();\n"
        "  try { document.addEventListener('DOMContentLoaded', strip); } catch (e) {}\n"
        "  try {\n"
        "    new MutationObserver(strip).observe(document.documentElement, { childList: true, subtree: true });\n"
        "  } catch (e) {}\n"
        "})();\n");
}

PanelWebViewModel::PanelWebViewModel(QObject* parent)
    : QObject(parent)
{
}

PanelWebViewModel::~PanelWebViewModel() = default;

void PanelWebViewModel::componentComplete()
{
    // An opener that is already set is kept, and the one from the page services only fills the
    // gap.
    if (!m_opener) {
        if (const PanelPageServices* services = panelPageServices(this))
            m_opener = services->openUrl;
    }
}

void PanelWebViewModel::setUrl(const QString& url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT pageChanged();
}

void PanelWebViewModel::setBaseUrl(const QString& baseUrl)
{
    if (m_baseUrl == baseUrl)
        return;
    m_baseUrl = baseUrl;
    Q_EMIT pageChanged();
}

void PanelWebViewModel::setPageScript(const QString& script)
{
    if (m_pageScript == script)
        return;
    m_pageScript = script;
    Q_EMIT pageChanged();
}

QUrl PanelWebViewModel::startUrl() const
{
    return QUrl(m_url.isEmpty() ? QStringLiteral("about:blank") : m_url);
}

QUrl PanelWebViewModel::documentBase() const
{
    return QUrl(m_baseUrl.isEmpty() ? QStringLiteral("about:blank") : m_baseUrl);
}

// Chromium will not start as root with its sandbox on, so root passes only if the environment
// turns the sandbox off. Any non-empty value of the first variable counts here, even "0".
bool PanelWebViewModel::sandboxAllowsEngine()
{
    if (::geteuid() != 0)
        return true;
    return !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")
        || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QStringLiteral("--no-sandbox"));
}

// Keeps the outcome of the first call, failure included, so a failed load is not tried again by
// this model. A loader from the page services goes before the built-in one.
const WebEngineLoad& PanelWebViewModel::engine()
{
    if (!m_engine) {
        if (!sandboxAllowsEngine()) {
            m_engine = WebEngineLoad { nullptr, QStringLiteral("the sandbox cannot run as root") };
        } else {
            const PanelPageServices* services = panelPageServices(this);
            m_engine = services && services->loadWebEngine ? services->loadWebEngine() : loadWebEngine();
        }
    }
    return *m_engine;
}

// The first call may load the engine. After viewFailed() the answer is no even though the plugin
// is still loaded.
bool PanelWebViewModel::engineAvailable()
{
    return engine().plugin && !m_viewFailed;
}

QUrl PanelWebViewModel::viewSource()
{
    return engineAvailable() ? engine().plugin->viewSource() : QUrl();
}

QString PanelWebViewModel::storageFolder()
{
    return QDir(AppPaths::instance().getHomeDirPath()).filePath(QStringLiteral("webview"));
}

QObject* PanelWebViewModel::profile()
{
    if (!engineAvailable())
        return nullptr;
    return engine().plugin->persistentProfile(userAgent(), storageFolder());
}

// Needs the view to exist already. The chat patch is listed first, and an empty page script adds
// no entry.
void PanelWebViewModel::attachView(QObject* view)
{
    if (!engineAvailable())
        return;
    QList<WebPageScript> scripts { { QStringLiteral("chatWidgetPatch"), chatWidgetPatchScript() } };
    if (!m_pageScript.isEmpty())
        scripts.append({ QStringLiteral("pageScript"), m_pageScript });
    engine().plugin->addScripts(view, scripts);
}

// Later reports of the same failure are ignored, so the log gets one line. The flag is set before
// the signal, so bindings that read again already find the engine unavailable.
void PanelWebViewModel::viewFailed()
{
    if (m_viewFailed)
        return;
    AccountLog::warn(QStringLiteral("[webview] the web view could not be made; see the QML errors before this line"));
    m_viewFailed = true;
    Q_EMIT engineChanged();
}

// The host that counts as "inside". A page given as a document has no address of its own, so its
// base URL stands in. An address without a host, such as "about:blank", gives none.
std::optional<QString> PanelWebViewModel::webViewPageHost() const
{
    const QString text = m_url.isEmpty() ? m_baseUrl : m_url;
    if (text.isEmpty())
        return std::nullopt;
    const QUrl page(text);
    if (!page.isValid() || page.host().isEmpty())
        return std::nullopt;
    return page.host();
}

bool PanelWebViewModel::isExternalNavigation(const QUrl& url) const
{
    if (url.isEmpty() || !isWebScheme(url.scheme().toLower()))
        return false;
    const std::optional<QString> pageHost = webViewPageHost();
    if (!pageHost)
        return true;
    return !url.host().isEmpty() && url.host() != *pageHost;
}

bool PanelWebViewModel::openOutside(const QUrl& url) const
{
    return m_opener && m_opener(url);
}

// Lets only http and https through to the opener, so a script or file address from a page goes
// nowhere. "tg" links take their own way in allowNavigation.
void PanelWebViewModel::openExternalWebUrl(const QString& text) const
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (url.isValid() && isWebScheme(url.scheme()))
        openOutside(url);
}

// Returns whether the view itself may load the address. A false result can still have opened it
// outside.
bool PanelWebViewModel::allowNavigation(const QUrl& url, bool mainFrame)
{
    const QString scheme = url.scheme().toLower();
    if (isWebScheme(scheme)) {
        // Only the main frame is held to the page's host, so embedded frames may load http and
        // https content from other hosts.
        if (mainFrame && isExternalNavigation(url)) {
            openExternalWebUrl(url.toString());
            return false;
        }
        return true;
    }
    if (url == QUrl(QStringLiteral("about:blank")))
        return true;
    // The model's own HTML arrives as a "data" address in the main frame. The pending flag admits
    // it once and is then used up, so a later "data" navigation is refused.
    if (scheme == QStringLiteral("data") && mainFrame && m_ownDocumentPending) {
        m_ownDocumentPending = false;
        return true;
    }
    // Refused inside the view whether or not the opener succeeds, as the address is meant for
    // another app.
    if (scheme == QStringLiteral("tg")) {
        if (!openOutside(url))
            AccountLog::info(QStringLiteral("[webview] the chat link could not be opened"));
        return false;
    }
    AccountLog::info(QStringLiteral("[webview] navigation refused, scheme: ") + scheme);
    return false;
}

// A requested window gets no view here: a web address goes to the opener and other schemes are
// dropped.
void PanelWebViewModel::handleNewWindow(const QUrl& url) const
{
    if (!url.isEmpty())
        openExternalWebUrl(url.toString());
}

void PanelWebViewModel::closeOutsideRoute(QObject* page) const
{
    popIfCurrent(page);
}

void PanelWebViewModel::loadStarted()
{
    m_loading = true;
    m_progress = 0;
    Q_EMIT loadChanged();
}

// Repeated values emit nothing. Loading and progress share one signal, so a listener has to read
// both again.
void PanelWebViewModel::setProgress(int progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT loadChanged();
}

// Progress goes to 100 however the load ended, so a load that stops early does not leave the
// display partly filled.
void PanelWebViewModel::loadStopped()
{
    m_loading = false;
    m_progress = 100;
    Q_EMIT loadChanged();
}

} // namespace vantorel
