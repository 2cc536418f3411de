// The login page against the account service stand-in, driven with real
// clicks and keys: every outcome of a sign-in, the description, the language
// menu, and one hand-off of a token at a time.
#include "MarkupTrap.h"
#include "PanelPageFixture.h"

#include "pages/panel/auth/PanelLoginModel.h"

#include <QDir>
#include <QImage>
#include <QPromise>

#include <QCoroFuture>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using ServerMode = standin::AccountServer::Mode;
using Shape = standin::AccountServer::LoginShape;

namespace {

// Each test starts with a host set, because SetUp() calls useBaseUrl() once the base fixture is
// ready. A test that needs no host has to clear it again before it shows the navigator.
class LoginPage : public PanelPageTest {
protected:
    void SetUp() override
    {
        PanelPageTest::SetUp();
        useBaseUrl();
    }
    PanelLoginModel* login() const { return model<PanelLoginModel>(); }
    // Goes through the same fields and button as a user would. It clears nothing itself, so a test
    // that calls it twice empties both fields in between.
    void signIn(const QString& email, const QString& password)
    {
        type(u"emailField"_s, email);
        type(u"passwordField"_s, password);
        press(u"loginButton"_s);
    }
};

TEST_F(LoginPage, AnAnswerWithATokenSignsIn)
{
    showNavigator();
    type(u"emailField"_s, u"user@example.com"_s);
    type(u"passwordField"_s, u"secret-pass-1"_s);
    // arrange runs just before the button is pressed, toast is the text that has to appear, and
    // signsIn says whether exactly one more token must be handed on.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString toast;
        bool signsIn;
    };
    // The cases share one page and one server, so their order matters: a login shape stays until a
    // later case sets another. Behaviours that end in 1 cover a single request, which is why the
    // case after the body that is not JSON gets a usable answer without any reset.
    const Case cases[] = {
        { "refused", [] {}, u"Incorrect email or password"_s, false },
        // The status is not consulted: a token signs in whatever it says.
        { "token in a failing answer",
            [this] { server().setLoginShape(Shape::TokenInFailure); }, u"登录成功，欢迎回来 👋"_s, true },
        { "token under a status as text",
            [this] {
                // The case before left the token in a failing answer, so the shape goes back to
                // normal and the text status is the one thing under test.
                server().setLoginShape(Shape::Normal);
                server().setBehaviour(u"login"_s, { ServerMode::Plain, 0, {}, 1 });
                server().setAnswerMember(u"login"_s, u"status"_s, "1");
            },
            u"登录成功，欢迎回来 👋"_s, true },
        { "answer without a token",
            [this] {
                // Takes away the text status of the case before, which would otherwise be part of
                // this answer too. The server's own word here is "Success", yet the toast has to
                // name the absent token.
                server().clearAnswerMembers();
                server().setBehaviour(u"login"_s, { ServerMode::Failure, 0, u"Success"_s, 1 });
            },
            u"No authorization token received"_s, false },
        { "error status with an answer",
            [this] { server().setBehaviour(u"login"_s, { ServerMode::HttpError, 0, {}, 1 }); }, u"server error"_s, false },
        { "body that is not JSON",
            [this] { server().setBehaviour(u"login"_s, { ServerMode::NotJson, 0, {}, 1 }); },
            u"网络请求失败: Answer is not a JSON object"_s, false },
        { "token as the text of data", [this] { server().setLoginShape(Shape::TokenAsDataText); },
            u"登录成功，欢迎回来 👋"_s, true },
        { "token under auth_data", [this] { server().setLoginShape(Shape::TokenInAuthData); },
            u"登录成功，欢迎回来 👋"_s, true },
        { "token beside the user data", [this] { server().setLoginShape(Shape::Normal); },
            u"登录成功，欢迎回来 👋"_s, true },
    };
    // The first case signs in with a wrong password; the others with the right one.
    QQuickItem* password = findItem(inPage(u"passwordField"_s), u"authField"_s);
    // Setting the property replaces the whole text, so the password typed above does not stay in
    // front of this one.
    password->setProperty("text", u"wrong"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (QString::fromLatin1(c.name) != u"refused"_s)
            password->setProperty("text", u"secret-pass-1"_s);
        c.arrange();
        // Tokens and requests add up over the whole loop, so each case compares with the counts at
        // its own start.
        const qsizetype finishedBefore = m_finished.size();
        const int before = heard(u"login"_s);
        press(u"loginButton"_s);
        // The request is awaited before the end of loading. Right after the press loading() may
        // still be false, and waiting for that alone could pass before anything was sent.
        VT_WAIT_FOR(heard(u"login"_s) == before + 1);
        VT_WAIT_FOR(!login()->loading());
        VT_WAIT_FOR(toastShown(c.toast));
        // Several cases in a row expect the same welcome toast. One left on screen would satisfy
        // the next case before its own answer came.
        dismissToasts();
        EXPECT_EQ(m_finished.size(), finishedBefore + (c.signsIn ? 1 : 0));
        if (c.signsIn) {
            EXPECT_FALSE(m_finished.last().isEmpty());
            // The server must know the token, which shows that the right member was read from the
            // answer and not just some text that is not empty.
            EXPECT_TRUE(server().userByToken(m_finished.last()));
            // The cached user data holds no token, wherever the answer had it.
            const QString cached = m_prefs->getString(u"api:user_info"_s).value_or(QString());
            EXPECT_FALSE(cached.contains(m_finished.last()));
        }
    }
}

TEST_F(LoginPage, BlanksAreTrimmedAndBlankFieldsSendNothing)
{
    showNavigator();
    // An email of three blanks counts as empty although the password is filled in. The toast comes
    // from the page itself, as no request reaches the server.
    signIn(u"   "_s, u"secret-pass-1"_s);
    VT_WAIT_FOR(toastShown(u"Email and password cannot be empty"_s));
    EXPECT_EQ(heard(u"login"_s), 0);
    dismissToasts();

    // Both fields are emptied so that the next texts are exactly the padded ones, without the
    // blanks typed before.
    findItem(inPage(u"emailField"_s), u"authField"_s)->setProperty("text", QString());
    findItem(inPage(u"passwordField"_s), u"authField"_s)->setProperty("text", QString());
    signIn(u" user@example.com "_s, u"  secret-pass-1 "_s);
    VT_WAIT_FOR(m_finished.size() == 1);
    const auto* sent = lastReceived(u"login"_s);
    ASSERT_TRUE(sent);
    // Blanks go from both ends of both values: "  secret-pass-1 " is sent as "secret-pass-1".
    EXPECT_EQ(sent->params.value("email", ""), "user@example.com");
    EXPECT_EQ(sent->params.value("password", ""), "secret-pass-1");
    EXPECT_EQ(sent->params.value("safeVersion", ""), "3.0");
}

TEST_F(LoginPage, EnterWhileSigningInStartsNoSecondRequest)
{
    // The answer is held back so that the second Enter and the click below still fall into the
    // first sign-in.
    server().setBehaviour(u"login"_s, { ServerMode::Normal, 400, {}, -1 });
    showNavigator();
    type(u"emailField"_s, u"user@example.com"_s);
    type(u"passwordField"_s, u"secret-pass-1"_s);
    QTest::keyClick(&m_scene->window, Qt::Key_Return);
    VT_WAIT_FOR(login()->loading());
    EXPECT_FALSE(inPage(u"loginButton"_s)->isEnabled());
    // The focus left the field with the first Enter; back in it, Enter again.
    m_scene->click(findItem(inPage(u"passwordField"_s), u"authField"_s));
    QTest::keyClick(&m_scene->window, Qt::Key_Return);
    // A third attempt, now on the button that was seen disabled above. The counts are read after
    // loading has ended, and they allow one request and one token for all three.
    press(u"loginButton"_s);
    VT_WAIT_FOR(!login()->loading());
    EXPECT_EQ(heard(u"login"_s), 1);
    EXPECT_EQ(m_finished.size(), 1);
}

TEST_F(LoginPage, OneTokenIsHandedOnAtATime)
{
    // The first set-up runs until the test's clock moves: it never does here.
    m_finishMilliseconds = 1500;
    showNavigator();
    signIn(u"user@example.com"_s, u"secret-pass-1"_s);
    VT_WAIT_FOR(m_finished.size() == 1);
    // The token can arrive before loading ends, and the button takes a new press only after that.
    VT_WAIT_FOR(!login()->loading());
    dismissToasts();
    // Signed in again while the first profile set-up still runs.
    press(u"loginButton"_s);
    // The second sign-in does reach the server and get its answer. What is held back is the
    // handing on of its token, not the request.
    VT_WAIT_FOR(heard(u"login"_s) == 2);
    VT_WAIT_FOR(!login()->loading());
    // Runs what is still queued before counting, so that a second token on its way would be seen.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(m_finished.size(), 1);
}

TEST_F(LoginPage, CachedDescriptionShowsFirstAndTheConfigurationReplacesIt)
{
    m_prefs->setString(u"app_description"_s, u"Cached words"_s);
    // The configuration comes late, which leaves time to see the cached words first.
    server().setBehaviour(u"config"_s, { ServerMode::Normal, 300, {}, 1 });
    showNavigator();
    QQuickItem* description = inPage(u"description"_s);
    // Read without waiting: the cached text has to be there as soon as the page is shown.
    EXPECT_EQ(description->property("text").toString(), u"Cached words"_s);
    EXPECT_TRUE(description->isVisible());
    VT_WAIT_FOR(description->property("text").toString() == u"A demo account service"_s);
    // The fresh text is also written back under the key the cached one came from, so the next
    // start shows it.
    EXPECT_EQ(m_prefs->getString(u"app_description"_s), u"A demo account service"_s);
    EXPECT_EQ(m_session->loadCachedAppConfig()->appName, u"Vantorel Demo"_s);
    EXPECT_TRUE(m_appLines.contains(u"[LoginScreen] appDescription: A demo account service"_s));
}

// The service's description and a refusal's words are shown as typed.
TEST_F(LoginPage, ServerTextsShowAsTyped)
{
    MarkupTrap trap;
    server().setConfigValue(u"appDescription"_s, trap.utf8(u"Welcome"_s));
    showNavigator();
    // The description must be in place before the sign-in, because the check at the end expects
    // two such texts on screen: this one and the toast.
    VT_WAIT_FOR(inPage(u"description"_s)->property("text").toString() == trap.text(u"Welcome"_s));

    server().setBehaviour(u"login"_s, { ServerMode::Failure, 0, trap.text(u"Refused"_s), 1 });
    signIn(u"user@example.com"_s, u"secret-pass-1"_s);
    VT_WAIT_FOR(toastShown(trap.text(u"Refused"_s)));
    EXPECT_EQ(trap.expectShownAsTyped(m_scene->window.contentItem()), 2);
}

TEST_F(LoginPage, WithoutAHostNoConfigurationIsFetched)
{
    // Undoes the host that SetUp() set, so the page has to ask for one through m_waitForBaseUrl.
    ApiHelper::clearBaseURL();
    m_prefs->setString(u"app_description"_s, u"Cached words"_s);
    std::optional<std::chrono::milliseconds> waited;
    // Takes the place of the host discovery: it notes how long the page is willing to wait and
    // answers at once that no host was found.
    m_waitForBaseUrl = [&waited](std::chrono::milliseconds wait) -> QCoro::Task<std::optional<QString>> {
        waited = wait;
        co_return std::nullopt;
    };
    showNavigator();
    VT_WAIT_FOR(m_appLines.contains(u"[LoginScreen] discovery still failed, skip config fetch"_s));
    EXPECT_EQ(waited, std::chrono::milliseconds(6000));
    EXPECT_TRUE(m_appLines.contains(u"[LoginScreen] baseURL not ready, retrying discovery..."_s));
    EXPECT_EQ(heard(u"config"_s), 0);
    // Without a fetch nothing replaces the cached description, so it stays.
    EXPECT_EQ(inPage(u"description"_s)->property("text").toString(), u"Cached words"_s);

    // A sign-in without a host fails with the account error's reason.
    signIn(u"user@example.com"_s, u"secret-pass-1"_s);
    VT_WAIT_FOR(toastShown(u"网络请求失败: ApiHelper not initialized with baseURL"_s));
}

TEST_F(LoginPage, LanguageMenuStoresTheChoice)
{
    showNavigator();
    press(u"languageButton"_s);
    // Entries are looked up from the window's content item and not inside the page, by names such
    // as "language:zh_CN".
    auto entry = [this](const char* value) { return findItem(m_scene->window.contentItem(), u"language:"_s + QLatin1String(value)); };
    VT_WAIT_FOR(entry("zh_CN") && entry("zh_CN")->isVisible());
    EXPECT_TRUE(findItem(entry("auto"), u"check"_s)->isVisible());
    EXPECT_FALSE(findItem(entry("zh_CN"), u"check"_s)->isVisible());
    // Each language shows its flag image, as the other language pickers do.
    for (const auto& [value, flag] : { std::pair { "en", "us" }, std::pair { "zh_CN", "cn" }, std::pair { "ja", "jp" },
             std::pair { "ru", "ru" } }) {
        QQuickItem* image = findItem(entry(value), u"languageFlag"_s);
        ASSERT_TRUE(image) << value;
        EXPECT_TRUE(image->isVisible()) << value;
        // The flag goes by country and not by language: "en" needs a source that ends in
        // /flags/us.png, "ja" one in /flags/jp.png.
        EXPECT_TRUE(image->property("source").toUrl().toString().endsWith(u"/flags/"_s + QLatin1String(flag) + u".png"_s))
            << value;
    }
    m_scene->click(entry("zh_CN"));
    EXPECT_EQ(m_container.appSettingProvider.value().locale, u"zh_CN"_s);

    // Opened a second time to see that the check mark has moved from "auto" to the stored choice.
    press(u"languageButton"_s);
    VT_WAIT_FOR(entry("zh_CN") && entry("zh_CN")->isVisible());
    EXPECT_TRUE(findItem(entry("zh_CN"), u"check"_s)->isVisible());
    EXPECT_FALSE(findItem(entry("auto"), u"check"_s)->isVisible());
    m_scene->click(entry("auto"));
    // "auto" is stored as no locale at all, not as the text "auto".
    EXPECT_EQ(m_container.appSettingProvider.value().locale, std::nullopt);
}

TEST_F(LoginPage, Screenshot)
{
    showNavigator();
    // The description becomes visible only once it has a text, so waiting for it puts it in the
    // picture.
    VT_WAIT_FOR(inPage(u"description"_s)->isVisible());
    type(u"emailField"_s, u"user@example.com"_s);
    const QImage shot = m_scene->window.grabWindow();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QDir(QStringLiteral(VANTOREL_BINARY_DIR)).filePath(u"panel-login.png"_s)));
}

} // namespace

// The configuration fetch waits for the host and outlives the page. When the
// app that made the page has gone before the wait ends, it goes no further:
// the services it was given went with that app.
TEST_F(LoginPage, AWaitForTheHostThatEndsAfterTheAppHasGoneGoesNoFurther)
{
    ApiHelper::clearBaseURL();
    // This future stays unfinished until finish() is called, so the test decides when the wait for
    // the host ends.
    QPromise<void> discovery;
    discovery.start();
    bool resumed = false;
    m_waitForBaseUrl
        = [found = discovery.future(), &resumed](std::chrono::milliseconds) -> QCoro::Task<std::optional<QString>> {
        // A lambda's captures live in its closure, not in the coroutine's frame. The closure
        // therefore has to exist until the coroutine has resumed and set the flag.
        co_await found;
        resumed = true;
        co_return std::nullopt;
    };
    showNavigator();
    // This line in the log shows that the fetch has reached its wait. Taking the app down earlier
    // would test a fetch that never began.
    VT_WAIT_FOR(m_appLines.contains(u"[LoginScreen] baseURL not ready, retrying discovery..."_s));
    // The navigator goes before the scene, and the pointer is cleared so that nothing uses or
    // deletes it again.
    delete m_navigator;
    m_navigator = nullptr;
    m_scene.reset();

    discovery.finish();
    // The fetch goes on in the same turn as the wait ends.
    VT_WAIT_FOR(resumed);
    // The wait ended without a host, and a fetch that went on would have logged exactly this line.
    EXPECT_FALSE(m_appLines.contains(u"[LoginScreen] discovery still failed, skip config fetch"_s));
    EXPECT_EQ(heard(u"config"_s), 0);
}
