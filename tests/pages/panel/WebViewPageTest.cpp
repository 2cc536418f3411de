// The panel's web view page in a headless web engine, fed only by the
// account service stand-in: which links stay inside, which go to the browser
// or the chat app (a recording opener stands for both), windows the page
// opens by itself, the chat page's opener, the page script, and the page
// when the engine cannot run or its plug-in cannot load.
#include "PanelPageFixture.h"
#include "UnloadablePlugins.h"

#include "pages/panel/auth/SupportLinks.h"
#include "pages/panel/more/ContactSupport.h"
#include "pages/panel/more/PanelWebViewModel.h"
#include "pages/panel/more/WebEngineLoader.h"
#include "pages/panel/more/WebEnginePlugin.h"

#include "common/AppPaths.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(PanelWebView, ExternalNavigationByHost)
{
    PanelWebViewModel page;
    page.setUrl(u"https://shop.example.com/plans"_s);
    EXPECT_EQ(page.webViewPageHost(), u"shop.example.com"_s);
    EXPECT_FALSE(page.isExternalNavigation(QUrl()));
    EXPECT_FALSE(page.isExternalNavigation(QUrl(u"https://shop.example.com/other"_s)));
    EXPECT_FALSE(page.isExternalNavigation(QUrl(u"http://shop.example.com:8080/x"_s)));
    EXPECT_TRUE(page.isExternalNavigation(QUrl(u"https://pay.example.com/"_s)));
    EXPECT_FALSE(page.isExternalNavigation(QUrl(u"tg://resolve?domain=x"_s)));
    // A document without an address of its own: every web address is elsewhere.
    PanelWebViewModel chat;
    chat.setBaseUrl(u"https://chat.example.com/"_s);
    EXPECT_EQ(chat.webViewPageHost(), u"chat.example.com"_s);
    PanelWebViewModel blank;
    EXPECT_EQ(blank.webViewPageHost(), std::nullopt);
    EXPECT_TRUE(blank.isExternalNavigation(QUrl(u"https://chat.example.com/"_s)));

    // Only web addresses leave for the browser.
    QList<QUrl> opened;
    blank.setOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    blank.openExternalWebUrl(u"  https://example.com/a  "_s);
    blank.openExternalWebUrl(u"file:///etc/passwd"_s);
    blank.openExternalWebUrl(u"javascript:alert(1)"_s);
    blank.handleNewWindow(u"ftp://example.com/"_s);
    EXPECT_EQ(opened, (QList<QUrl> { QUrl(u"https://example.com/a"_s) }));
    // The page's own document is let in once, other schemes never.
    EXPECT_FALSE(blank.allowNavigation(QUrl(u"data:text/html,hi"_s), true));
    blank.loadingOwnDocument();
    EXPECT_TRUE(blank.allowNavigation(QUrl(u"data:text/html,hi"_s), true));
    EXPECT_FALSE(blank.allowNavigation(QUrl(u"data:text/html,again"_s), true));
    EXPECT_TRUE(blank.allowNavigation(QUrl(u"about:blank"_s), true));
    EXPECT_FALSE(blank.allowNavigation(QUrl(u"file:///etc/passwd"_s), false));
    EXPECT_FALSE(blank.allowNavigation(QUrl(u"tg://resolve?domain=x"_s), true));
    EXPECT_EQ(opened.last(), QUrl(u"tg://resolve?domain=x"_s));
}

TEST(ContactSupport, ChatScriptThenChatLinkThenNothing)
{
    PanelAppConfig config;
    EXPECT_EQ(contactSupportTarget(std::nullopt).kind, SupportTarget::Kind::notConfigured);
    config.chatScript = u"  "_s;
    config.chatLink = u" "_s;
    EXPECT_EQ(contactSupportTarget(config).kind, SupportTarget::Kind::notConfigured);
    config.chatLink = u"help.example.com/chat"_s;
    SupportTarget target = contactSupportTarget(config);
    EXPECT_EQ(target.kind, SupportTarget::Kind::link);
    EXPECT_EQ(target.url, u"https://help.example.com/chat"_s);
    config.chatLink = u"tg://resolve?domain=help"_s;
    EXPECT_EQ(contactSupportTarget(config).kind, SupportTarget::Kind::external);
    config.chatLink = u"exa mple.com"_s;
    EXPECT_EQ(contactSupportTarget(config).kind, SupportTarget::Kind::badLink);
    config.chatLink = u"https://chat.example.com/x"_s;
    config.chatScript = u"window.x = 1;"_s;
    target = contactSupportTarget(config);
    EXPECT_EQ(target.kind, SupportTarget::Kind::chatPage);
    EXPECT_EQ(target.baseUrl, u"https://chat.example.com/"_s);
    EXPECT_TRUE(target.html.contains(u"window.x = 1;"_s));
}

TEST(WebEnginePlugin, LoadedFromBesideTheProgramElseOneWarning)
{
    QStringList warnings;
    AccountLog::setDiagnosticSink([&warnings](AccountLog::Level level, const QString& line) {
        if (level == AccountLog::Level::Warn)
            warnings.append(line);
    });
    const WebEngineLoad real = loadWebEngine();
    ASSERT_TRUE(real.plugin) << real.error.toStdString();
    EXPECT_EQ(real.error, QString());
    EXPECT_TRUE(real.plugin->viewSource().isValid());
    EXPECT_EQ(loadWebEngine().plugin, real.plugin);

    const UnloadablePlugins unloadable;
    for (const QString& path : unloadable.files()) {
        SCOPED_TRACE(path.toStdString());
        warnings.clear();
        const WebEngineLoad load = loadWebEngine(path);
        EXPECT_FALSE(load.plugin);
        EXPECT_NE(load.error, QString());
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].contains(path));
        EXPECT_TRUE(warnings[0].contains(load.error));
        // Asked again: the same answer, and no second line.
        EXPECT_FALSE(loadWebEngine(path).plugin);
        EXPECT_EQ(warnings.size(), 1);
    }
    EXPECT_TRUE(warnings[0].contains(u"not the web engine plug-in"_s));
    AccountLog::setDiagnosticSink(nullptr);
}

// A plug-in that loads but whose view cannot be made (the engine's own QML
// module missing, say).
class BrokenViewPlugin : public WebEnginePlugin {
public:
    explicit BrokenViewPlugin(QUrl view)
        : m_view(std::move(view))
    {
    }
    QString unavailableReason() const override { return {}; }
    QObject* persistentProfile(const QString&, const QString&) override { return &m_profile; }
    void addScripts(QObject*, const QList<WebPageScript>&) override { }
    QUrl viewSource() const override { return m_view; }

private:
    QUrl m_view;
    QObject m_profile;
};

class WebViewPage : public PanelPageTest {
protected:
    // The app's folder is the test's: the pages' profile keeps its storage there.
    void SetUp() override
    {
        PanelPageTest::SetUp();
        AppPaths::resetInstance(
            std::make_unique<AppPaths>(m_dir.filePath(u"home"_s), m_dir.filePath(u"tmp"_s), std::nullopt));
    }
    void open(const QVariantMap& properties)
    {
        m_scene = std::make_unique<PageScene>();
        PanelPageServices pageServices = services();
        pageServices.loadWebEngine = m_loadWebEngine;
        installPanelPageServices(m_scene->engine, std::move(pageServices));
        ASSERT_TRUE(m_scene->load(pageUnderLayer("import QtQuick", ""), u"qrc:/test/Scene.qml"_s, QSizeF(720, 692)));
        QQmlComponent component(&m_scene->engine, panelWebViewPageSource());
        m_page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        ASSERT_TRUE(m_page) << component.errorString().toStdString();
        m_page->setParentItem(m_scene->root->childItems().first());
        m_page->setSize(QSizeF(720, 692));
    }
    void openAndLoad(const QVariantMap& properties)
    {
        open(properties);
        ASSERT_TRUE(view());
        VT_WAIT_FOR_MS(!web()->loading() && web()->progress() == 100, 30000);
    }
    void TearDown() override
    {
        m_page.reset();
        AppPaths::resetInstance();
        PanelPageTest::TearDown();
    }
    PanelWebViewModel* web() const { return m_page->property("model").value<PanelWebViewModel*>(); }
    QQuickItem* view() const { return m_page->property("view").value<QQuickItem*>(); }
    QUrl viewUrl() const { return view()->property("url").toUrl(); }
    QString viewTitle() const { return view()->property("title").toString(); }
    void runJs(const QString& script) { QMetaObject::invokeMethod(view(), "runJavaScript", Q_ARG(QString, script)); }
    QString page(const char* path) const { return server().baseUrl() + QLatin1String(path); }
    // The link in that 40-pixel row of the stand-in's page, clicked.
    void clickRow(int row)
    {
        const QPoint at = view()->mapToScene(QPointF(20, row * 40 + 20)).toPoint();
        QTest::mouseClick(&m_scene->window, Qt::LeftButton, {}, at);
    }
    const standin::AccountServer& server() const { return *m_server; }
    void expectCannotOpenNotice() const
    {
        EXPECT_FALSE(view());
        QQuickItem* notice = findItem(m_page.get(), u"cannotOpen"_s);
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->property("text").toString(), u"Cannot open link"_s);
    }
    qsizetype webViewLines() const
    {
        return std::count_if(m_lines.cbegin(), m_lines.cend(), [](const QString& line) {
            return line.startsWith(u"[webview]"_s);
        });
    }

    std::unique_ptr<QQuickItem> m_page;
    std::function<WebEngineLoad()> m_loadWebEngine;
};

TEST_F(WebViewPage, LinksOfThePageHostStayOthersLeave)
{
    const QString links = page("/web/links");
    openAndLoad({ { u"title"_s, u"Store"_s }, { u"url"_s, links } });
    EXPECT_FALSE(findItem(m_page.get(), u"progressStrip"_s)->isVisible());
    EXPECT_EQ(findItem(m_page.get(), u"title"_s)->property("text").toString(), u"Store"_s);
    runJs(u"document.title = navigator.userAgent"_s);
    VT_WAIT_FOR(viewTitle() == PanelWebViewModel::userAgent());
    // Without a page script nothing is stripped.
    runJs(u"document.title = 'n' + document.querySelectorAll('nav,footer').length"_s);
    VT_WAIT_FOR(viewTitle() == u"n2"_s);

    const QString otherHost = u"http://localhost:"_s + QString::number(m_server->port()) + u"/web/other"_s;
    clickRow(1);
    VT_WAIT_FOR(m_opened.contains(QUrl(otherHost)));
    clickRow(3);
    VT_WAIT_FOR(m_opened.contains(QUrl(page("/web/other?blank"))));
    clickRow(4);
    VT_WAIT_FOR(m_opened.contains(QUrl(u"tg://resolve?domain=help"_s)));
    clickRow(5);
    clickRow(6);
    // A later click that opens the chat again comes after whatever those two did.
    clickRow(4);
    VT_WAIT_FOR(m_opened.size() == 4);
    EXPECT_EQ(m_opened.last(), QUrl(u"tg://resolve?domain=help"_s)) << "the file and script links open nothing";
    m_opened.removeLast();
    EXPECT_EQ(m_opened.size(), 3);
    EXPECT_EQ(viewUrl(), QUrl(links));

    runJs(u"document.getElementById('same').click()"_s);
    VT_WAIT_FOR(viewUrl() == QUrl(page("/web/other")));
    VT_WAIT_FOR_MS(!web()->loading(), 30000);
    // The same host on another port is still the page's host.
    const QString otherPort = u"http://127.0.0.1:"_s + QString::number(m_server->port() + 1) + u"/web/x"_s;
    runJs(u"location.href = '"_s + otherPort + u"'"_s);
    VT_WAIT_FOR(viewUrl() == QUrl(otherPort));
    EXPECT_EQ(m_opened.size(), 3);
}

// What a page keeps (a support chat's conversation in its local storage) is
// there on the next visit, in the app's folder; a file input opens the
// engine's picker instead of being refused.
TEST_F(WebViewPage, APageKeepsItsStorageBetweenVisitsAndItsFilePickerOpens)
{
    const QString links = page("/web/links");
    openAndLoad({ { u"title"_s, u"Support"_s }, { u"url"_s, links } });
    runJs(u"localStorage.setItem('chat', 'kept'); document.title = 'stored'"_s);
    VT_WAIT_FOR(viewTitle() == u"stored"_s);
    m_page.reset();
    ASSERT_TRUE(runQueuedCalls());
    openAndLoad({ { u"title"_s, u"Support"_s }, { u"url"_s, links } });
    runJs(u"document.title = 'chat=' + localStorage.getItem('chat')"_s);
    VT_WAIT_FOR(viewTitle() == u"chat=kept"_s);
    EXPECT_TRUE(QFileInfo(PanelWebViewModel::storageFolder()).isDir());
    EXPECT_TRUE(PanelWebViewModel::storageFolder().startsWith(m_dir.path()));

    // A file input over the top of the page, clicked as a user would. The
    // watcher hears the request after the view's own handlers and then
    // closes it, so no picker stays open.
    QQmlComponent watching(&m_scene->engine);
    watching.setData("import QtQuick\n"
                     "Connections {\n"
                     "    property int requests: 0\n"
                     "    property bool leftToTheEngine: false\n"
                     "    function onFileDialogRequested(request) {\n"
                     "        requests += 1\n"
                     "        leftToTheEngine = !request.accepted\n"
                     "        request.accepted = true\n"
                     "        request.dialogReject()\n"
                     "    }\n"
                     "}\n",
        QUrl(u"qrc:/test/Watcher.qml"_s));
    std::unique_ptr<QObject> watcher(watching.createWithInitialProperties({ { u"target"_s, QVariant::fromValue<QObject*>(view()) } }));
    ASSERT_TRUE(watcher) << watching.errorString().toStdString();
    // Named once the input has been laid out and drawn, so the click finds it.
    runJs(u"document.body.innerHTML = '<input type=file id=f style=\"position:fixed;left:0;top:0;width:300px;height:60px\">';"
          "requestAnimationFrame(() => requestAnimationFrame(() => { document.title = 'picker' }))"_s);
    VT_WAIT_FOR(viewTitle() == u"picker"_s);
    QTest::mouseClick(&m_scene->window, Qt::LeftButton, {}, view()->mapToScene(QPointF(20, 20)).toPoint());
    VT_WAIT_FOR(watcher->property("requests").toInt() == 1);
    EXPECT_TRUE(watcher->property("leftToTheEngine").toBool());
}

TEST_F(WebViewPage, APageOpensNoWindowByItself)
{
    openAndLoad({ { u"title"_s, u"Popup"_s }, { u"url"_s, page("/web/popup") } });
    // A script run now comes after the page's own, and so do its effects.
    runJs(u"document.title = 'after'"_s);
    VT_WAIT_FOR(viewTitle() == u"after"_s);
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_EQ(viewUrl(), QUrl(page("/web/popup")));
}

TEST_F(WebViewPage, PageScriptStripsNavigationAndFooter)
{
    openAndLoad({ { u"title"_s, u"Store"_s }, { u"url"_s, page("/web/links") },
        { u"pageScript"_s, PanelWebViewModel::pageStripScript() } });
    runJs(u"document.title = 'n' + document.querySelectorAll('nav,footer').length + ',' + "
          "!!document.getElementById('__vq_hide_navfoot')"_s);
    VT_WAIT_FOR(viewTitle() == u"n0,true"_s);
}

TEST_F(WebViewPage, ChatPageOpensTheChatAndSendsWebAddressesOut)
{
    const SupportTarget target = [] {
        PanelAppConfig config;
        config.chatScript = standin::AccountServer::chatScript();
        return contactSupportTarget(config);
    }();
    ASSERT_EQ(target.baseUrl, std::nullopt);
    openAndLoad(webViewPageProperties(u"Contact Support"_s, target));
    VT_WAIT_FOR(viewTitle() == u"Chatra:openChat,true|ssq:chatOpen|crisp:do,chat:show|crisp:do,chat:open"_s);
    // With no origin of its own, every web address goes to the browser.
    runJs(u"location.href = '"_s + page("/web/other") + u"'"_s);
    VT_WAIT_FOR(m_opened.contains(QUrl(page("/web/other"))));
    // The chat is still the document that answers a script.
    runJs(u"document.title = 'stayed'"_s);
    VT_WAIT_FOR(viewTitle() == u"stayed"_s);
    EXPECT_NE(viewUrl(), QUrl(page("/web/other")));
}

TEST_F(WebViewPage, WithoutAWorkingEngineThePageSaysSo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a root process has an engine that cannot start here";
    const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    open({ { u"title"_s, u"Store"_s }, { u"url"_s, page("/web/links") } });
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
    expectCannotOpenNotice();
}

TEST_F(WebViewPage, APluginThatCannotLoadLeavesTheNoticeAndOneLine)
{
    const QString missing = m_dir.filePath(u"plugins/libVantorelWebEngine.so"_s);
    m_loadWebEngine = [missing] { return loadWebEngine(missing); };
    open({ { u"title"_s, u"Store"_s }, { u"url"_s, page("/web/links") } });
    expectCannotOpenNotice();
    EXPECT_EQ(webViewLines(), 1);
    EXPECT_TRUE(m_lines.last().contains(missing));
}

TEST_F(WebViewPage, AViewThatCannotBeMadeLeavesTheNoticeAndOneLine)
{
    const QString qml = m_dir.filePath(u"BrokenView.qml"_s);
    QFile file(qml);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("import QtQuick\nimport Not.Installed\nItem {}\n") > 0);
    file.close();
    BrokenViewPlugin plugin { QUrl::fromLocalFile(qml) };
    m_loadWebEngine = [&plugin] { return WebEngineLoad { &plugin, {} }; };
    open({ { u"title"_s, u"Store"_s }, { u"url"_s, page("/web/links") } });
    expectCannotOpenNotice();
    EXPECT_EQ(webViewLines(), 1);
    // The broken view's own complaint, provoked here on purpose.
    const QStringList warnings = m_scene->qmlWarnings.lines();
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.first().contains(u"Not.Installed"_s));
    m_scene->qmlWarnings.clear();
}

} // namespace
