// The More tab, the About page and the update check against the account
// service stand-in: every kind of "update" answer, silent and with feedback;
// the website from the cached and the fresh configuration and the links it
// opens; the pages driven by real clicks, and the update dialog.
#include "PanelPageFixture.h"

#include "common/AppVersion.h"
#include "components/OverlayStack.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/more/MorePages.h"
#include "pages/panel/more/PanelAboutModel.h"
#include "pages/panel/more/PanelMoreModel.h"
#include "pages/panel/more/UpdateCheck.h"
#include "shell/HomeShellModel.h"
#include "shell/PageRoutes.h"
#include "shell/ShellContext.h"
#include "shell/ShellServices.h"

#include <QDir>
#include <QImage>
#include <QTcpServer>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;
using ServerMode = standin::AccountServer::Mode;

namespace {

// Writes into a screenshots folder under the build directory and makes that folder when needed.
// grabWindow() is not const, hence the cast. The ASSERT leaves only this helper, so a failed grab
// is reported while the calling test runs on.
void saveShot(const QQuickWindow& window, const QString& name)
{
    const QString dir = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots"_s;
    QDir().mkpath(dir);
    const QImage shot = const_cast<QQuickWindow&>(window).grabWindow();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QDir(dir).filePath(name)));
}

// Builds single pages, or just their models, without the whole navigator. Update dialogs are
// recorded in m_dialogs instead of shown, while toasts appear in the real overlay layer of the
// scene, which is why tests that look at toasts call showScene() first.
class MorePages : public PanelPageTest {
protected:
    void SetUp() override
    {
        PanelPageTest::SetUp();
        useBaseUrl();
    }

    // A copy of the fixture's services in which only the update dialog is replaced. The recorder
    // holds this, so nothing given these services may call it after the fixture has gone.
    PanelPageServices recording()
    {
        PanelPageServices s = services();
        s.showUpdateDialog = [this](const QString& message, const QString& link) { m_dialogs.append({ message, link }); };
        return s;
    }

    // An empty scene under an app-wide overlay layer, for toasts and dialogs.
    void showScene(PanelPageServices s)
    {
        m_scene = std::make_unique<PageScene>();
        // The services go into the engine before the scene is loaded, so that they are there when
        // its QML is created.
        installPanelPageServices(m_scene->engine, std::move(s));
        ASSERT_TRUE(m_scene->load(pageUnderLayer("import QtQuick", ""), u"qrc:/test/Scene.qml"_s, QSizeF(720, 692)));
    }
    // The view, made by the scene's engine, in the scene's page place.
    QQuickItem* showPage(const QUrl& source, const QVariantMap& properties = {})
    {
        QQmlComponent component(&m_scene->engine, source);
        auto* page = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        // An EXPECT with a return below it, because ASSERT works only in functions that return
        // void. The component's error text says why a page could not be made.
        EXPECT_TRUE(page) << component.errorString().toStdString();
        if (!page)
            return nullptr;
        // This sets the visual parent only. The page still belongs to the test, which deletes it
        // itself.
        page->setParentItem(m_scene->root->childItems().first());
        page->setSize(QSizeF(720, 692));
        m_page = page;
        return page;
    }
    QQuickItem* in(const QString& name) const { return findItem(m_page, name); }
    void tap(const QString& name) { m_scene->click(in(name)); }

    void setUpdate(const Json& answer) { server().setUpdateAnswer(answer); }

    // Runs the check as the page would and waits for what it shows.
    void runCheck(bool silent)
    {
        // Lives until the check is done, so runCheck() covers a page that stays open. A page that
        // goes away has a test of its own.
        QObject context;
        waitForTask(checkForUpdate(&context, recording(), silent));
        // Toasts may be put up by queued calls. Running them here lets callers look at the result
        // without waiting.
        ASSERT_TRUE(runQueuedCalls());
    }

    void TearDown() override
    {
        // The page was made by the scene's engine and has to go before it. The pointer is null
        // when a test has already deleted the page, and deleting null does nothing.
        delete m_page;
        PanelPageTest::TearDown();
    }

    // Message and link of each dialog asked for, in order.
    QList<QPair<QString, QString>> m_dialogs;
    QPointer<QQuickItem> m_page;
};

// ---------------------------------------------------------------- update check

struct UpdateCase {
    const char* name;
    // Called three times for each case: before the direct request and before each of the two
    // checks.
    std::function<void(standin::AccountServer&)> prepare;
    UpdateAnswer::Kind kind;
    // Message and link are compared only when the kind is not failed.
    QString message;
    QString link;
};

// Every answer is read once through requestUpdate() for its parsed form, then twice through the
// whole check, silent and with feedback, for what the user sees.
TEST_F(MorePages, UpdateAnswersSilentAndWithFeedback)
{
    // The answer is captured by value, since the returned function runs long after the argument
    // has gone.
    const auto answer = [](Json json) { return [json](standin::AccountServer& s) { s.setUpdateAnswer(json); }; };
    const auto behaviour = [](ServerMode mode) {
        return [mode](standin::AccountServer& s) { s.setBehaviour(u"update"_s, { mode, 0, {}, -1 }); };
    };
    // Status 1 means an update and 0 means none, while -1, 2 and a missing status all count as
    // failed. Notes that are a number become text, 42 giving "42", and a null link becomes an
    // empty one.
    const QList<UpdateCase> cases = {
        { "update with notes and link",
            answer({ { "status", 1 }, { "msg", "Faster start" }, { "link", "https://dl.example.com/v2.dmg" } }),
            UpdateAnswer::Kind::available, u"Faster start"_s, u"https://dl.example.com/v2.dmg"_s },
        { "update without notes or link", answer({ { "status", 1 } }), UpdateAnswer::Kind::available, {}, {} },
        { "update with a numeric notes value", answer({ { "status", 1 }, { "msg", 42 }, { "link", nullptr } }),
            UpdateAnswer::Kind::available, u"42"_s, {} },
        { "no update", answer({ { "status", 0 } }), UpdateAnswer::Kind::latest, {}, {} },
        { "no update with an error message", answer({ { "status", 0 }, { "msg", "Version not found" } }),
            UpdateAnswer::Kind::latest, u"Version not found"_s, {} },
        { "status -1", answer({ { "status", -1 }, { "msg", "busy" } }), UpdateAnswer::Kind::failed, {}, {} },
        { "status 2", answer({ { "status", 2 } }), UpdateAnswer::Kind::failed, {}, {} },
        { "undecryptable", behaviour(ServerMode::Undecryptable), UpdateAnswer::Kind::failed, {}, {} },
        { "HTTP 500", behaviour(ServerMode::HttpError), UpdateAnswer::Kind::failed, {}, {} },
        { "not JSON", behaviour(ServerMode::NotJson), UpdateAnswer::Kind::failed, {}, {} },
        { "dropped", behaviour(ServerMode::Drop), UpdateAnswer::Kind::failed, {}, {} },
        { "plain answer without status",
            [](standin::AccountServer& s) {
                // No status at all must not be taken for "no update": the user would be told that
                // all is well after an answer nobody understood.
                s.setUpdateAnswer({ { "msg", "x" } });
                s.setBehaviour(u"update"_s, { ServerMode::Plain, 0, {}, 1 });
            },
            UpdateAnswer::Kind::failed, {}, {} },
        { "plain answer with a text status",
            [](standin::AccountServer& s) {
                // The text "1" counts like the number 1, so this is an update, with empty notes.
                s.setUpdateAnswer({ { "status", "1" }, { "link", "https://d.example.com" } });
                s.setBehaviour(u"update"_s, { ServerMode::Plain, 0, {}, 1 });
            },
            UpdateAnswer::Kind::available, {}, u"https://d.example.com"_s },
    };
    showScene(recording());
    // Despite its name, checkUpdateError() gives the text shown when there is no newer version.
    // Failures use networkException().
    const QString latest = l10n::AppLocalizations::current().checkUpdateError();
    const QString network = l10n::AppLocalizations::current().networkException();
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearBehaviours();
        // Puts back a plain "no update" answer, so that a case which sets only a behaviour does
        // not start from the answer of the case before.
        setUpdate({ { "status", 0 } });
        c.prepare(server());
        const UpdateAnswer got = waitForTask(requestUpdate(*m_api, u"1.2.3"_s));
        EXPECT_EQ(got.kind, c.kind) << got.failure.toStdString();
        if (c.kind != UpdateAnswer::Kind::failed) {
            EXPECT_EQ(got.message, c.message);
            EXPECT_EQ(got.link, c.link);
        }
        const auto* sent = lastReceived(u"update"_s);
        ASSERT_TRUE(sent);
        // The parameters are compared as a whole, so one more or one less fails as well.
        EXPECT_EQ(sent->params,
            (Json { { "system", "mac" }, { "version", "1.2.3" }, { "safeVersion", "3.0" } }));

        // Silent: only an update shows anything.
        for (const bool silent : { true, false }) {
            SCOPED_TRACE(silent ? "silent" : "with feedback");
            server().clearBehaviours();
            // Prepared anew for each check, because a behaviour meant for one request was used up
            // by the request before.
            c.prepare(server());
            m_dialogs.clear();
            dismissToasts();
            runCheck(silent);
            if (c.kind == UpdateAnswer::Kind::available) {
                ASSERT_EQ(m_dialogs.size(), 1);
                EXPECT_EQ(m_dialogs.first().first, c.message);
                EXPECT_EQ(m_dialogs.first().second, c.link);
                EXPECT_TRUE(toasts().isEmpty());
                // An update shows its dialog in both modes and no toast in either, so the checks
                // below are for the other kinds.
                continue;
            }
            EXPECT_TRUE(m_dialogs.isEmpty());
            if (silent)
                EXPECT_TRUE(toasts().isEmpty()) << toasts().join(u", "_s).toStdString();
            else
                EXPECT_EQ(toasts(), QStringList { c.kind == UpdateAnswer::Kind::latest ? latest : network });
        }
    }
}

TEST_F(MorePages, UpdateCheckWithTheServiceDown)
{
    // Listening for a moment yields a port that was free. Once it is closed nobody answers there,
    // and the connection fails without any outside host.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    ApiHelper::setBaseURL(u"http://127.0.0.1:"_s + QString::number(port));
    showScene(recording());
    runCheck(true);
    EXPECT_TRUE(toasts().isEmpty());
    runCheck(false);
    EXPECT_EQ(toasts(), QStringList { l10n::AppLocalizations::current().networkException() });
    // No host known at all.
    ApiHelper::clearBaseURL();
    // The toast expected next has the same text as the one on screen, so the old one has to go
    // first.
    dismissToasts();
    runCheck(false);
    EXPECT_EQ(toasts(), QStringList { l10n::AppLocalizations::current().networkException() });
    EXPECT_TRUE(m_dialogs.isEmpty());
}

TEST_F(MorePages, AnAnswerAfterThePageWentShowsNothing)
{
    setUpdate({ { "status", 1 }, { "msg", "new" } });
    // The delay makes sure that the context below is gone before the answer arrives.
    server().setBehaviour(u"update"_s, { ServerMode::Normal, 300, {}, 1 });
    showScene(recording());
    auto context = std::make_unique<QObject>();
    QCoro::Task<> check = checkForUpdate(context.get(), recording(), false);
    // The check has started and now loses its context. The answer does hold an update and feedback
    // is on, so without regard for the context a dialog would appear.
    context.reset();
    // The task is still run to its end, so the empty lists below are read after the answer and not
    // before it.
    waitForTask(std::move(check));
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_TRUE(m_dialogs.isEmpty());
    EXPECT_TRUE(toasts().isEmpty());
}

TEST(UpdateLinks, OnlyWebLinksOpen)
{
    EXPECT_TRUE(isOpenableUpdateLink(u"https://dl.example.com/a.dmg"_s));
    EXPECT_TRUE(isOpenableUpdateLink(u"http://dl.example.com/a.dmg"_s));
    // Blanks around the link and capitals in the scheme do no harm.
    EXPECT_TRUE(isOpenableUpdateLink(u" HTTPS://dl.example.com "_s));
    // Refused are other schemes, a link without a scheme and one without a host. The tg link is
    // refused here although the website button opens such links.
    for (const QString& bad : { u"file:///Applications/Calculator.app"_s, u"javascript:alert(1)"_s,
             u"tg://resolve?domain=x"_s, u"smb://host/share"_s, u"dl.example.com/a.dmg"_s, u"https://"_s }) {
        EXPECT_FALSE(isOpenableUpdateLink(bad)) << bad.toStdString();
    }
}

// ---------------------------------------------------------------- the website

TEST_F(MorePages, TheCachedWebsiteAtOnceThenTheFreshOne)
{
    m_session->saveAppConfigCache({ { "website", "https://cached.example.com" } });
    server().setConfigValue(u"website"_s, "https://fresh.example.com");
    // Held back so that the cached website can be seen before the fresh one takes its place.
    server().setBehaviour(u"config"_s, { ServerMode::Normal, 200, {}, 1 });
    PanelMoreModel more;
    // attach() reads the cache at once and starts the fetch by itself: the test never asks for a
    // refresh.
    more.attach(recording());
    EXPECT_EQ(more.website(), u"https://cached.example.com"_s);
    VT_WAIT_FOR(more.website() == u"https://fresh.example.com"_s);
    // The fresh website is stored too, not just shown.
    EXPECT_EQ(m_session->loadCachedAppConfig()->website, u"https://fresh.example.com"_s);
    EXPECT_EQ(more.versionText(), u"v"_s + appVersion());
}

TEST_F(MorePages, AFreshConfigurationWithoutWebsiteLeavesNone)
{
    m_session->saveAppConfigCache({ { "website", "https://cached.example.com" } });
    // A null website in a good answer is a statement of its own: it removes the cached one, where
    // a failed fetch would keep it.
    server().setConfigValue(u"website"_s, nullptr);
    PanelMoreModel more;
    more.attach(recording());
    VT_WAIT_FOR(heard(u"config"_s) == 1);
    // The server hears the request before the model has its answer, so the change needs its own
    // wait.
    VT_WAIT_FOR(!more.websiteValue().has_value());
}

TEST_F(MorePages, AFailedFetchKeepsTheCachedWebsite)
{
    m_session->saveAppConfigCache({ { "website", "https://cached.example.com" } });
    for (const ServerMode mode : { ServerMode::Failure, ServerMode::HttpError, ServerMode::NotJson, ServerMode::Drop }) {
        // With -1 the behaviour stays for further requests, so a fetch begun by attach() and the
        // refresh below both fail.
        server().setBehaviour(u"config"_s, { mode, 0, {}, -1 });
        PanelMoreModel more;
        more.attach(recording());
        // A failed fetch changes nothing that could be waited for, so the test waits for a refresh
        // of its own to end.
        waitForTask(more.refreshAppConfig());
        EXPECT_EQ(more.website(), u"https://cached.example.com"_s) << int(mode);
        server().clearBehaviours();
    }
}

TEST_F(MorePages, WithoutCacheAndWithTheServiceDownThereIsNoWebsite)
{
    ApiHelper::clearBaseURL();
    showScene(recording());
    PanelMoreModel more;
    more.attach(recording());
    waitForTask(more.refreshAppConfig());
    EXPECT_FALSE(more.websiteValue().has_value());
    // With no website there is nothing to open, and the user is told so instead.
    more.openWebsite();
    VT_WAIT_FOR(!toasts().isEmpty());
    EXPECT_EQ(toasts(), QStringList { l10n::AppLocalizations::current().panelWebsiteNotConfigured() });
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(MorePages, ClosedBeforeTheConfigurationArrives)
{
    server().setBehaviour(u"config"_s, { ServerMode::Normal, 300, {}, 1 });
    showScene(recording());
    auto more = std::make_unique<PanelMoreModel>();
    more->attach(recording());
    // The model goes while its fetch is under way. The request still reaches the server, and its
    // answer must find nobody to report to.
    more.reset();
    VT_WAIT_FOR(heard(u"config"_s) == 1);
    // Waits until the answer has been dealt with. Checked earlier, the empty overlay would prove
    // nothing.
    ASSERT_TRUE(answersHandled());
    EXPECT_EQ(m_scene->overlays->count(), 0);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(MorePages, WebsiteLinks)
{
    struct Case {
        QString website;
        QString opened;
    };
    const QList<Case> cases = {
        { u"example.com/home"_s, u"https://example.com/home"_s },
        { u"http://example.com"_s, u"https://example.com"_s },
        { u"https://example.com/a?b=c"_s, u"https://example.com/a?b=c"_s },
        { u"tg://resolve?domain=help"_s, u"tg://resolve?domain=help"_s },
    };
    showScene(recording());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.website.toStdString());
        m_session->saveAppConfigCache({ { "website", c.website.toStdString() } });
        // Without a host the refresh fails, so the cached website of this case stays and is not
        // replaced by the server's.
        ApiHelper::clearBaseURL();
        PanelMoreModel more;
        more.attach(recording());
        // Lets that failed refresh finish first, so nothing of it is left running when the website
        // is opened.
        waitForTask(more.refreshAppConfig());
        m_opened.clear();
        more.openWebsite();
        ASSERT_EQ(m_opened.size(), 1);
        EXPECT_EQ(m_opened.first(), QUrl(c.opened));
    }
    // A text that is no link, and a browser that does not open it.
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    m_session->saveAppConfigCache({ { "website", "exa mple.com/%zz" } });
    {
        PanelMoreModel more;
        more.attach(recording());
        waitForTask(more.refreshAppConfig());
        dismissToasts();
        m_opened.clear();
        more.openWebsite();
        VT_WAIT_FOR(!toasts().isEmpty());
        EXPECT_EQ(toasts(), QStringList { texts.panelCannotOpenLink() });
        EXPECT_TRUE(m_opened.isEmpty());
    }
    m_session->saveAppConfigCache({ { "website", "example.com" } });
    PanelPageServices refusing = recording();
    // Stands for a system that does not open the link. The link itself is good, so the toast
    // differs from the one for a bad link.
    refusing.openUrl = [](const QUrl&) { return false; };
    PanelMoreModel more;
    more.attach(refusing);
    waitForTask(more.refreshAppConfig());
    dismissToasts();
    more.openWebsite();
    VT_WAIT_FOR(!toasts().isEmpty());
    EXPECT_EQ(toasts(), QStringList { texts.panelCannotOpenBrowser() });
}

// ---------------------------------------------------------------- pages

TEST_F(MorePages, TheMoreTabOpensItsPagesAndChecksSilentlyAfterItsFirstFrame)
{
    setUpdate({ { "status", 1 }, { "msg", "Notes" }, { "link", "https://dl.example.com" } });
    showScene(recording());
    ASSERT_TRUE(showPage(moreTabSource()));
    // Nothing has been tapped yet: the tab starts this check by itself.
    VT_WAIT_FOR(m_dialogs.size() == 1);
    EXPECT_EQ(m_dialogs.first(), (QPair<QString, QString> { u"Notes"_s, u"https://dl.example.com"_s }));
    EXPECT_EQ(heard(u"update"_s), 1);
    VT_WAIT_FOR(heard(u"config"_s) == 1);
    EXPECT_EQ(findItem(in(u"aboutTile"_s), u"tileSubtitle"_s)->property("text").toString(), u"v"_s + appVersion());

    struct Opening {
        QString control;
        QUrl source;
    };
    const QList<Opening> openings = {
        { u"ticketsButton"_s, morePageSource(MorePage::tickets) },
        { u"preferencesTile"_s, morePageSource(MorePage::preferences) },
        { u"basicSettingsTile"_s, morePageSource(MorePage::basicSettings) },
        { u"aboutTile"_s, morePageSource(MorePage::about) },
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.control.toStdString());
        // Cleared before each tap, so that exactly one page must have been pushed by this control.
        m_pushed.clear();
        tap(o.control);
        ASSERT_EQ(m_pushed.size(), 1);
        EXPECT_EQ(m_pushed.first().first, o.source);
    }
    saveShot(m_scene->window, u"panel-more.png"_s);

    // A new start of the tab checks again: nothing about an update is stored.
    delete m_page;
    ASSERT_TRUE(showPage(moreTabSource()));
    // Two in total, as the dialog of the first start is still in the list.
    VT_WAIT_FOR(m_dialogs.size() == 2);
}

TEST_F(MorePages, AboutIgnoresASecondTapWhileItsCheckRuns)
{
    // The answer is held back so that the second tap and the direct call below meet a check that
    // is still running.
    server().setBehaviour(u"update"_s, { ServerMode::Normal, 400, {}, 1 });
    showScene(recording());
    ASSERT_TRUE(showPage(morePageSource(MorePage::about)));
    auto* about = m_page->property("model").value<PanelAboutModel*>();
    ASSERT_TRUE(about);
    EXPECT_EQ(in(u"versionLine"_s)->property("text").toString(), u"v"_s + appVersion());
    tap(u"checkUpdateButton"_s);
    // No wait here: the tap itself must start the check, as a later start would leave a gap for a
    // second tap.
    EXPECT_TRUE(about->checking());
    EXPECT_TRUE(findItem(in(u"checkUpdateButton"_s), u"buttonSpinner"_s)->isVisible());
    saveShot(m_scene->window, u"panel-about-checking.png"_s);
    QTest::mouseClick(&m_scene->window, Qt::LeftButton, {}, PageScene::centreOf(in(u"checkUpdateButton"_s)));
    // Calls the model directly, past the button, so its own guard is tested too and not just the
    // state of the button.
    waitForTask(about->checkForUpdateFromAbout());
    VT_WAIT_FOR(!about->checking());
    // The tap, the second click and the direct call together made one request.
    EXPECT_EQ(heard(u"update"_s), 1);
    VT_WAIT_FOR(!toasts().isEmpty());
    EXPECT_EQ(toasts(), QStringList { l10n::AppLocalizations::current().checkUpdateError() });
    EXPECT_FALSE(findItem(in(u"checkUpdateButton"_s), u"buttonSpinner"_s)->isVisible());

    // The run log row opens its page.
    dismissToasts();
    m_pushed.clear();
    tap(u"runLogButton"_s);
    ASSERT_EQ(m_pushed.size(), 1);
    EXPECT_EQ(m_pushed.first().first, morePageSource(MorePage::runLog));
}

TEST_F(MorePages, LeavingAboutMidCheckShowsNothing)
{
    setUpdate({ { "status", 1 } });
    server().setBehaviour(u"update"_s, { ServerMode::Normal, 300, {}, 1 });
    showScene(recording());
    ASSERT_TRUE(showPage(morePageSource(MorePage::about)));
    tap(u"checkUpdateButton"_s);
    // The request must have reached the server before the page goes, or there would be no check to
    // leave behind.
    VT_WAIT_FOR(heard(u"update"_s) == 1);
    delete m_page;
    // The answer does hold an update, so once it has been handled a dialog would show if the
    // page's absence were ignored.
    ASSERT_TRUE(answersHandled());
    EXPECT_EQ(m_scene->overlays->count(), 0);
    EXPECT_TRUE(m_dialogs.isEmpty());
    EXPECT_TRUE(toasts().isEmpty());
}

// The real update dialog over the app-wide layer, opened as the shell opens it.
class UpdateDialogTest : public MorePages {
protected:
    // Uses services() and not recording(), so that the real dialog appears. The pages are
    // registered first, because the shell finds the dialog's view through its route.
    void open(const QString& message, const QString& link)
    {
        registerMorePages();
        showScene(services());
        ShellServices shellServices;
        shellServices.container = &m_container;
        m_shell = std::make_unique<ShellContext>(shellServices, nullptr);
        m_shell->showUpdateDialog(message, link);
        // The overlay can be there before its content has been made, so both are waited for.
        VT_WAIT_FOR(m_scene->overlays->top() && m_scene->overlays->top()->content());
        m_dialog = m_scene->overlays->top()->content();
        // Clicks sent while the dialog is still coming in could miss its buttons.
        ASSERT_TRUE(waitUntilEntered(m_scene->overlays->top()));
    }
    void TearDown() override
    {
        // The shell goes first, while the container and the scene it worked with still exist. The
        // two page sources are set through static functions and outlast the fixture, so they are
        // emptied for the tests that follow.
        m_shell.reset();
        setShellRouteSource(ShellRoute::updateDialog, {});
        HomeShellModel::setPageSource(PageLabel::more, {});
        MorePages::TearDown();
    }
    QQuickItem* dialogItem(const QString& name) const { return findItem(m_dialog, name); }
    bool closed() const { return m_scene->overlays->top() == nullptr; }

    std::unique_ptr<ShellContext> m_shell;
    QPointer<QQuickItem> m_dialog;
};

TEST_F(UpdateDialogTest, MessageAsPlainTextLaterAndBarrier)
{
    open(u"<b>2.0</b> is out"_s, u"https://dl.example.com/2.0"_s);
    // A failed ASSERT inside open() leaves only open(), so the dialog is checked here before it is
    // used.
    ASSERT_TRUE(m_dialog);
    EXPECT_EQ(m_dialog->objectName(), u"UpdateDialog"_s);
    EXPECT_EQ(dialogItem(u"updateMessage"_s)->property("text").toString(), u"<b>2.0</b> is out"_s);
    // The message comes from the server. As plain text its tags show as typed, so "<b>2.0</b>"
    // keeps its brackets.
    EXPECT_EQ(dialogItem(u"updateMessage"_s)->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(m_scene->overlays->top()->barrierLabel(), u"Dismiss"_s);
    saveShot(m_scene->window, u"panel-update-dialog.png"_s);
    m_scene->click(dialogItem(u"laterButton"_s));
    VT_WAIT_FOR(closed());
    EXPECT_TRUE(m_opened.isEmpty());

    // A tap on the barrier closes it too.
    open({}, {});
    // An update without notes gets a general description in place of an empty dialog.
    EXPECT_EQ(dialogItem(u"updateMessage"_s)->property("text").toString(),
        l10n::AppLocalizations::current().panelUpdateAvailableDesc());
    // A point near the window's corner, outside the dialog, so the click lands on the barrier.
    QTest::mouseClick(&m_scene->window, Qt::LeftButton, {}, QPoint(8, 8));
    VT_WAIT_FOR(closed());
}

TEST_F(UpdateDialogTest, UpdateNowOpensOnlyWebLinks)
{
    open(u"notes"_s, u"https://dl.example.com/2.0.dmg"_s);
    m_scene->click(dialogItem(u"updateNowButton"_s));
    VT_WAIT_FOR(closed());
    // The dialog closes and hands on exactly this one link.
    EXPECT_EQ(m_opened, (QList<QUrl> { QUrl(u"https://dl.example.com/2.0.dmg"_s) }));

    // An empty link only closes.
    m_opened.clear();
    open(u"notes"_s, {});
    m_scene->click(dialogItem(u"updateNowButton"_s));
    VT_WAIT_FOR(closed());
    // With no link the button opens nothing and shows no error either, as an answer may well come
    // without one.
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(toasts().isEmpty());

    // A link that would start another program is refused.
    open(u"notes"_s, u"file:///Applications/Installer.app"_s);
    m_scene->click(dialogItem(u"updateNowButton"_s));
    // Unlike the empty link, a refused one is reported, so the user learns why nothing opened.
    VT_WAIT_FOR(!toasts().isEmpty());
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_EQ(toasts(), QStringList { l10n::AppLocalizations::current().panelCannotOpenLink() });
}

} // namespace
