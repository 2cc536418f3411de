// The connections, requests and logs pages and the dashboard's cards in the
// running app, signed in by the token a previous run stored. The desktop bar
// has no button for the tools page or the dashboard: the shell is switched to
// them by hand; from there on real clicks.
// The app controller binds once per process; ctest runs each test alone.
#include "../AppHostFixture.h"
#include "../../pages/main/IpLookupServer.h"
#include "AwaitTask.h"
#include "ItemTree.h"
#include "../OnScreen.h"
#include "WaitFor.h"

#include "app/AppRuntime.h"
#include "app/ExitSequence.h"
#include "common/Debouncer.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QWheelEvent>

#include <exception>
#include <memory>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class MonitorPagesApp : public AppHostFixture {
protected:
    void SetUp() override
    {
        AppHostFixture::SetUp();
        if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
            GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
    }

    void TearDown() override
    {
        if (m_app && !m_app->exitSequence().isExiting()) {
            auto done = std::make_shared<bool>(false);
            [](QCoro::Task<> exiting, std::shared_ptr<bool> flag) -> QCoro::Task<> {
                try {
                    co_await exiting;
                } catch (const std::exception&) {
                }
                *flag = true;
            }(m_app->exitSequence().handleExit(), done);
            EXPECT_TRUE(QTest::qWaitFor([&] { return *done; }, 15000)) << "the exit did not end";
        }
        AppHostFixture::TearDown();
    }

    // What the stand-in core reads from the app's home folder.
    void writeCoreBehaviour(const QByteArray& lines)
    {
        QDir().mkpath(dataDir());
        QFile file(QDir(dataDir()).filePath(u"qlxcore-behaviour"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
    }

    // The first shown item of that name in the window.
    QQuickItem* shown(const QString& name, QQuickItem* below = nullptr) const
    {
        for (QQuickItem* item : itemsBelow(below ? below : m_window->contentItem())) {
            if (item->objectName() == name && isOnScreen(item))
                return item;
        }
        return nullptr;
    }

    QQuickItem* waitShown(const QString& name, int ms = 10000) const
    {
        QQuickItem* item = nullptr;
        (void)QTest::qWaitFor([&] { return (item = shown(name)) != nullptr; }, ms);
        return item;
    }

    QList<QQuickItem*> shownAll(const QString& name, QQuickItem* below) const
    {
        QList<QQuickItem*> out;
        for (QQuickItem* item : itemsBelow(below)) {
            if (item->objectName() == name && isOnScreen(item))
                out.append(item);
        }
        return out;
    }

    // A real click in the middle of the item.
    void click(QQuickItem* item) { ASSERT_TRUE(clickAtRest(m_window.get(), item)); }

    // Real wheel turns over the list until the row lies wholly inside it.
    void scrollTo(QQuickItem* list, QQuickItem* row)
    {
        const auto inside = [&] {
            const QRectF area = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
            const QRectF rect = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
            return area.contains(rect);
        };
        const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        for (int turn = 0; turn < 20 && !inside(); ++turn) {
            QWheelEvent wheel(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(m_window.get(), &wheel);
            EXPECT_TRUE(waitUntilAtRest(row));
        }
        EXPECT_TRUE(inside()) << row->objectName().toStdString();
    }

    // Opens a tools page entry and answers its page once it has come in.
    QQuickItem* openFromTools(const QString& entry, const QString& page)
    {
        QQuickItem* tools = shown(u"ToolsPage"_s);
        QQuickItem* row = shown(entry, tools);
        EXPECT_TRUE(row) << entry.toStdString();
        if (!row)
            return nullptr;
        scrollTo(shown(u"toolsList"_s, tools), row);
        click(row);
        QQuickItem* opened = waitShown(page);
        EXPECT_TRUE(opened) << page.toStdString();
        // Settled: the open transition has ended and the page takes input.
        if (opened) {
            EXPECT_TRUE(waitUntilAtRest(opened)) << page.toStdString();
        }
        return opened;
    }

    // The page's back button, then the tools page again.
    void back(QQuickItem* page)
    {
        ASSERT_TRUE(page);
        QPointer<QQuickItem> watched(page);
        click(shown(u"backButton"_s, page));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !watched || !isOnScreen(watched); }, 5000))
            << page->objectName().toStdString();
    }

    static QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
};

// The checks behind the network detection and intranet cards run at start
// and end: the card shows the address a lookup service answered, and the
// intranet card the machine's address, not their loading stars.
TEST_F(MonitorPagesApp, TheNetworkDetectionAndIntranetCardsFinishAtStart)
{
    IpLookupServer lookup(200, R"({"ip": "203.0.113.7", "cc": "DE"})");
    IpLookupServer failing(500, "{}");
    startApp([&](AppRuntimeOptions& options) {
        useStandInCore(options);
        options.makeSecureStore = [] {
            auto store = std::make_unique<MemorySecureStore>();
            waitForTask(store->write(securekeys::authToken(), u"token"_s));
            return store;
        };
        options.ipLookupServices = { { failing.url(), u"ip"_s, u"cc"_s }, { lookup.url(), u"ip"_s, u"cc"_s } };
    });
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QQuickItem* home = waitShown(u"HomeShell"_s);
    ASSERT_TRUE(home);
    QMetaObject::invokeMethod(qvariant_cast<QObject*>(home->property("model")), "showPageWithoutButton",
        Q_ARG(QString, u"dashboard"_s));
    QQuickItem* detection = waitShown(u"card-networkDetection"_s);
    QQuickItem* intranet = waitShown(u"card-intranetIp"_s);
    ASSERT_TRUE(detection && intranet);

    VT_WAIT_FOR_MS(textOf(shown(u"publicIp"_s, detection)) == u"203.0.113.7"_s, 15000);
    EXPECT_GE(lookup.requests, 1);
    VT_WAIT_FOR_MS(shown(u"intranetText"_s, intranet) != nullptr, 5000);
    EXPECT_FALSE(textOf(shown(u"intranetText"_s, intranet)).isEmpty());
    VT_WAIT_FOR(shown(u"ipLoading"_s, detection) == nullptr && shown(u"intranetLoading"_s, intranet) == nullptr);
}

TEST_F(MonitorPagesApp, TheToolsPageAndTheBarOpenTheConnectionsRequestsAndLogsPages)
{
    writeCoreBehaviour("connections 3\nlogs 5\n");
    startApp([](AppRuntimeOptions& options) {
        useStandInCore(options);
        // The token the last sign-in stored: the app starts signed in.
        options.makeSecureStore = [] {
            auto store = std::make_unique<MemorySecureStore>();
            waitForTask(store->write(securekeys::authToken(), u"token"_s));
            return store;
        };
    });
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QQuickItem* home = waitShown(u"HomeShell"_s);
    ASSERT_TRUE(home) << "signed in, the home shell shows";

    // No bar button leads to the tools page: the shell is switched to it by hand.
    QObject* shellModel = qvariant_cast<QObject*>(home->property("model"));
    ASSERT_TRUE(shellModel);
    QMetaObject::invokeMethod(shellModel, "showPageWithoutButton", Q_ARG(QString, u"tools"_s));
    QQuickItem* tools = waitShown(u"ToolsPage"_s);
    ASSERT_TRUE(tools);

    // Connections: the stand-in's three live connections as rows.
    QQuickItem* connections = openFromTools(u"connectionsCard"_s, u"connectionsPage"_s);
    ASSERT_TRUE(connections);
    EXPECT_EQ(textOf(shown(u"title"_s, connections)), u"Connections"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownAll(u"trackerItem"_s, connections).size() == 3; }, 10000))
        << shownAll(u"trackerItem"_s, connections).size();
    for (QQuickItem* row : shownAll(u"trackerItem"_s, connections))
        EXPECT_FALSE(textOf(shown(u"trackerTitle"_s, row)).isEmpty());
    back(connections);

    // Requests: with the proxy off the core's listener sends none, the empty state.
    QQuickItem* requests = openFromTools(u"requestsCard"_s, u"requestsPage"_s);
    ASSERT_TRUE(requests);
    EXPECT_EQ(textOf(shown(u"title"_s, requests)), u"Requests"_s);
    EXPECT_TRUE(shown(u"emptyState"_s, requests));
    back(requests);

    // Logs: the desktop lists it on the bar, once Logcat is on.
    EXPECT_FALSE(shown(u"logsCard"_s, tools));
    EXPECT_FALSE(shown(u"navButton:logs"_s));
    QQuickItem* application = openFromTools(u"applicationEntry"_s, u"ApplicationSettingsPage"_s);
    ASSERT_TRUE(application);
    click(shown(u"logcatItem"_s, application));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app->container()->appSettingProvider.value().openLogs; }, 5000));
    back(application);

    QQuickItem* logsButton = waitShown(u"navButton:logs"_s);
    ASSERT_TRUE(logsButton);
    click(logsButton);
    QQuickItem* logs = waitShown(u"logsPage"_s);
    ASSERT_TRUE(logs);
    // Logcat turned the core's log feed on: its lines arrive as rows.
    const auto coreLine = [&] {
        for (QQuickItem* row : shownAll(u"logItem"_s, logs)) {
            if (textOf(shown(u"logPayload"_s, row)).contains(u".example.com:443 match DomainSuffix"_s))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(coreLine, 15000));
}

} // namespace
