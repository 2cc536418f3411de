// An install link as it reaches the running app: the program launched a
// second time with the link hands it to the first instance, which asks before
// it downloads anything. One start-up per process; ctest runs each test alone.
#include "../AppHostFixture.h"
#include "AwaitTask.h"
#include "PageHarness.h"
#include "WaitFor.h"

#include "SubscriptionServer.h"
#include "app/AppRuntime.h"
#include "app/ExitSequence.h"
#include "common/Debouncer.h"
#include "components/MessageDialogModel.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QProcess>
#include <QUrl>

#include <exception>
#include <memory>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray kConfiguration = "mixed-port: 7890\nproxies:\n"
                                  "  - {name: only, type: ss, server: 127.0.0.1, port: 9, cipher: aes-128-gcm, password: x}\n"
                                  "proxy-groups:\n  - {name: One, type: select, proxies: [only]}\nrules:\n  - MATCH,One\n";

template <class T> bool endsWithin(QCoro::Task<T> task, int ms)
{
    auto done = std::make_shared<bool>(false);
    [](QCoro::Task<T> running, std::shared_ptr<bool> flag) -> QCoro::Task<> {
        try {
            co_await running;
        } catch (const std::exception&) {
        }
        *flag = true;
    }(std::move(task), done);
    return *done || QTest::qWaitFor([&] { return *done; }, ms);
}

class InstallLink : public AppHostFixture {
protected:
    void SetUp() override
    {
        AppHostFixture::SetUp();
        if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
            GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
        ASSERT_TRUE(m_server.listen());
    }
    void TearDown() override
    {
        if (m_app && !m_app->exitSequence().isExiting())
            endsWithin(m_app->exitSequence().handleExit(), 15000);
        AppHostFixture::TearDown();
    }

    // Where the program keeps its data for a user whose data home is <home>/xdg.
    QString programHome() const { return path(u"xdg/Vantorel"_s); }

    // The program itself, started again with the link as its argument, as a
    // browser or the desktop would; it hands the link over and exits.
    void launchAgainWith(const QString& link)
    {
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home());
        env.insert(u"XDG_DATA_HOME"_s, path(u"xdg"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        env.insert(u"XDG_CACHE_HOME"_s, path(u"cache"_s));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(VANTOREL_BIN_DIR "/Vantorel"), { link });
        ASSERT_TRUE(second.waitForStarted(10000));
        // Waiting on the event loop: the first instance answers the hand-over meanwhile.
        VT_WAIT_FOR_MS(second.state() == QProcess::NotRunning, 30000);
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    }

    static MessageDialogModel* topDialog()
    {
        OverlayStack* stack = OverlayStack::app();
        OverlayRoute* top = stack ? stack->top() : nullptr;
        return top ? qobject_cast<MessageDialogModel*>(top->model()) : nullptr;
    }
    static QList<Profile> profiles() { return AppController::instance().container().profilesProvider.value(); }

    standin::SubscriptionServer m_server;
};

} // namespace

TEST_F(InstallLink, ASecondLaunchAsksBeforeItAddsTheProfile)
{
    m_server.serve("/sub/linked", kConfiguration);
    const QString url = m_server.url(u"/sub/linked?token=a+b&x=1"_s);
    startApp([this](AppRuntimeOptions& options) {
        useStandInCore(options);
        options.homeDir = programHome();
    });
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    const QString link = u"clash://install-config?url="_s + QString::fromLatin1(QUrl::toPercentEncoding(url));

    // Cancel: nothing is downloaded or stored.
    launchAgainWith(link);
    VT_WAIT_FOR_MS(topDialog(), 10000);
    EXPECT_EQ(topDialog()->title(), u"AddProfile"_s);
    EXPECT_TRUE(topDialog()->message().contains(url.toHtmlEscaped())) << topDialog()->message().toStdString();
    EXPECT_TRUE(topDialog()->message().startsWith(u"Do you want to pass"_s));
    topDialog()->cancel();
    VT_WAIT_FOR(!topDialog());
    ASSERT_TRUE(test::runQueuedCalls());
    EXPECT_TRUE(profiles().isEmpty());
    EXPECT_TRUE(m_server.received().isEmpty());

    // Another host, or a scheme the app does not take: not even a question.
    launchAgainWith(u"clashmeta://open-config?url="_s + QString::fromLatin1(QUrl::toPercentEncoding(url)));
    launchAgainWith(u"https://install-config?url="_s + QString::fromLatin1(QUrl::toPercentEncoding(url)));
    ASSERT_TRUE(test::runQueuedCalls());
    EXPECT_FALSE(topDialog());
    EXPECT_TRUE(m_server.received().isEmpty());

    // Confirm: the subscription is downloaded from the decoded URL and becomes current.
    launchAgainWith(u"clashmeta://install-config?url="_s + QString::fromLatin1(QUrl::toPercentEncoding(url)));
    VT_WAIT_FOR_MS(topDialog(), 10000);
    // Links are handled in the order they came: the two before asked nothing.
    EXPECT_EQ(OverlayStack::app()->count(), 1);
    topDialog()->confirm();
    VT_WAIT_FOR_MS(profiles().size() == 1, 15000);
    EXPECT_EQ(profiles().first().url, url);
    EXPECT_EQ(AppController::instance().container().currentProfileIdProvider.value(), profiles().first().id);
    ASSERT_EQ(m_server.received().size(), 1);
}

// A link handed over while the start-up steps still run (here: a slow host
// discovery) waits for the install handler and is asked about once they end.
TEST_F(InstallLink, ALinkDuringStartUpIsKeptForTheHandler)
{
    m_server.serve("/sub/early", kConfiguration);
    standin::SubscriptionServer::Route slow;
    slow.status = 404;
    slow.delayMs = 6000;
    m_server.setRoute("/manifest", slow);
    const QString url = m_server.url(u"/sub/early"_s);

    AppRuntimeOptions options;
    options.homeDir = programHome();
    options.makeSecureStore = [] { return std::make_unique<MemorySecureStore>(); };
    options.exitProcess = [this](int code) { m_exitCodes.append(code); };
    useStandInCore(options);
    options.discoverApiHost = true;
    options.discoverySources = { m_server.url(u"/manifest"_s) };
    m_app = std::make_unique<AppRuntime>(AppHost { m_window.get(), m_plugins.get() }, options);
    QSignalSpy finished(m_app.get(), &AppRuntime::startupFinished);
    ASSERT_EQ(m_app->start(), QString());
    VT_WAIT_FOR_MS(m_app->stage() == AppRuntime::Stage::running, 20000);

    launchAgainWith(u"clash://install-config?url="_s + QString::fromLatin1(QUrl::toPercentEncoding(url)));
    ASSERT_EQ(finished.count(), 0) << "the start-up steps ended before the link came: nothing shown by this test";
    EXPECT_FALSE(topDialog()) << "no question before the start-up steps end";

    // The steps end within bounds of their own (here the discovery's 5 s, then
    // up to 15 s for the core to connect and 30 s for its set-up), which on a
    // loaded machine add up past the half minute this used to allow.
    VT_WAIT_FOR_MS(finished.count() > 0, 120000);
    const auto installDialog = []() -> MessageDialogModel* {
        OverlayStack* stack = OverlayStack::app();
        for (int i = 0; stack && i < stack->count(); ++i) {
            auto* dialog = qobject_cast<MessageDialogModel*>(stack->at(i)->model());
            if (dialog && dialog->title() == u"AddProfile"_s)
                return dialog;
        }
        return nullptr;
    };
    VT_WAIT_FOR_MS(installDialog(), 10000);
    EXPECT_TRUE(installDialog()->message().contains(url.toHtmlEscaped()));
    installDialog()->confirm();
    VT_WAIT_FOR_MS(profiles().size() == 1, 15000);
    EXPECT_EQ(profiles().first().url, url);
}

// The link that started the program (the desktop opens it with the link as
// its argument): asked about once the start-up steps end, like a handed-over one.
TEST_F(InstallLink, TheLinkThatStartsTheAppIsAskedAbout)
{
    m_server.serve("/sub/first", kConfiguration);
    const QString url = m_server.url(u"/sub/first"_s);
    startApp([&](AppRuntimeOptions& options) {
        useStandInCore(options);
        options.homeDir = programHome();
        options.launchArgs = { u"--unrelated"_s,
            u"clashmeta://install-config?url="_s + QString::fromLatin1(QUrl::toPercentEncoding(url)) };
    });
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    VT_WAIT_FOR_MS(topDialog(), 10000);
    EXPECT_EQ(topDialog()->title(), u"AddProfile"_s);
    EXPECT_TRUE(topDialog()->message().contains(url.toHtmlEscaped()));
    topDialog()->confirm();
    VT_WAIT_FOR_MS(profiles().size() == 1, 15000);
    EXPECT_EQ(profiles().first().url, url);
}
