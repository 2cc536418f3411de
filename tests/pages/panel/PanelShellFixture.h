#pragma once

// The signed-in panel pages as a user meets them: the account session over
// the account stand-in (a loopback server), the stand-in core as a child
// process judging profile files, a real profiles database and preferences
// file, the page in an offscreen window under an app-wide overlay layer.
// Starting and stopping the session, the core's restart and its proxy
// switches are recorded.

#include "../../account/SessionSyncFixture.h"
#include "CountingNetwork.h"
#include "ItemTree.h"
#include "ManualClock.h"
#include "PageHarness.h"
#include "WaitFor.h"

#include "common/ClockWait.h"
#include "components/OverlayRoute.h"
#include "components/PageClock.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/more/SubscriptionStatusCard.h"
#include "store/ProviderContainer.h"

#include <QDir>
#include <QQmlComponent>
#include <QTest>

#include <qcorotimer.h>

namespace vantorel::test {

class PanelShellTest : public SessionSyncTest {
protected:
    void SetUp() override
    {
        SessionSyncTest::SetUp();
        m_pageClient.setUserAgent(AccountHttpClient::accountUserAgent());
        m_container.coreStatusProvider.set(CoreStatus::disconnected);
    }
    void TearDown() override
    {
        m_page.reset();
        m_scene.reset();
        setStatusCardShowing(nullptr, false);
        SessionSyncTest::TearDown();
    }

    PanelPageServices services()
    {
        PanelPageServices s;
        s.container = &m_container;
        s.api = &m_pageApi;
        s.session = m_session.get();
        s.sync = m_sync.get();
        s.signOut = m_signOut.get();
        s.updateRunningStatus = [this](bool running, bool) -> QCoro::Task<void> {
            m_runningCalls.append(running);
            m_container.runTimeProvider.set(running ? std::optional<qint64>(0) : std::nullopt);
            co_return;
        };
        s.restartCore = [this]() -> QCoro::Task<void> {
            ++m_restarts;
            co_return;
        };
        s.switchGlobalToLanding = [this](const QString& group, const QString& proxy) {
            m_switches.append(group + u'/' + proxy);
        };
        s.delayTestProxies = [this](QList<Proxy> nodes, std::optional<QString> url) -> QCoro::Task<void> {
            ++m_delayTests;
            const QString used = url.value_or(m_container.appSettingProvider.value().testUrl);
            for (const Proxy& node : nodes)
                m_container.delayDataSourceProvider.putDelay(Delay { node.name, used, 0 });
            // The test takes this long on the test's clock.
            ClockWait testing(m_clock, std::chrono::milliseconds(m_delayTestMs));
            co_await testing;
            for (const Proxy& node : nodes)
                m_container.delayDataSourceProvider.putDelay(Delay { node.name, used, m_delays.value(node.name, -1) });
        };
        s.openStore = [this](QObject*) -> QCoro::Task<void> {
            ++m_storeOpens;
            co_return;
        };
        s.pushPage = [this](const QUrl& source, const QVariantMap& properties) {
            m_pushed.append({ source, properties });
        };
        s.now = [this] { return m_now; };
        return s;
    }

    // The page of the QML file, shown under the layer.
    void showPage(const QString& file, QSizeF size = QSizeF(480, 800))
    {
        m_scene = std::make_unique<PageScene>();
        installPanelPageServices(m_scene->engine, services());
        installPageClock(m_scene->engine, m_clock);
        ASSERT_TRUE(m_scene->load(pageUnderLayer("import QtQuick", ""), QStringLiteral("qrc:/test/Scene.qml"), size));
        QQmlComponent component(&m_scene->engine, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/") + file));
        m_page.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(m_page) << component.errorString().toStdString();
        m_page->setParentItem(m_scene->root->childItems().first());
        m_page->setSize(size);
        ASSERT_TRUE(m_scene->overlays);
    }

    QQuickItem* inPage(const QString& name) const { return findItem(m_page.get(), name); }
    QQuickItem* inWindow(const QString& name) const { return findItem(m_scene->window.contentItem(), name); }
    QString textOf(const QString& name) const
    {
        QQuickItem* item = inWindow(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    void click(const QString& name) { m_scene->click(inWindow(name)); }
    // The texts of the toasts open now (a closed one may still be leaving).
    QStringList toasts() const
    {
        QStringList texts;
        for (int i = 0; i < m_scene->overlays->count(); ++i)
            for (QQuickItem* item : itemsBelow(m_scene->overlays->at(i)->content()))
                if (item->objectName() == QStringLiteral("toastMessage"))
                    texts.append(item->property("text").toString());
        return texts;
    }
    void saveScreenshot(const QString& name)
    {
        const QString dir = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots";
        QDir().mkpath(dir);
        m_scene->window.grabWindow().save(dir + u'/' + name + u".png");
    }

    // The signed-in user's plan, as the next sync answers it and as cached now.
    void setPlan(const QString& plan, const QString& expired, double traffic = 80)
    {
        standin::AccountServer::User* user = m_server->user(email());
        ASSERT_TRUE(user);
        user->planName = plan;
        user->expired = expired;
        user->tfPercentage = traffic;
    }
    void cachePlanFromServer()
    {
        const QString token = m_session->cachedToken();
        const Json answer = waitForTask(m_api.sync(token));
        ASSERT_EQ(SubscriptionSync::statusOf(answer), 1);
        m_session->cacheUserInfo(answer);
    }

    // What the pages' client has sent; its answers, handled and laid out.
    int requestsSent() const { return m_network.sent; }
    [[nodiscard]] bool answersHandled() { return m_network.waitUntilAnswered(m_scene ? &m_scene->window : nullptr); }

    // The pages ask the stand-in on a client of their own, the session's sync on the fixture's.
    CountingNetwork m_network;
    AccountHttpClient m_pageClient { AccountHttpClient::Kind::Shared, &m_network };
    AccountApi m_pageApi { m_pageClient };
    ProviderContainer m_container { AppState {}, Config {}, std::nullopt };
    // The pages' fixed delays (the alert, the card's busy minimum) wait on it.
    ManualClock m_clock;
    std::unique_ptr<PageScene> m_scene;
    std::unique_ptr<QQuickItem> m_page;
    QList<bool> m_runningCalls;
    int m_restarts = 0;
    QStringList m_switches;
    int m_delayTests = 0;
    int m_delayTestMs = 0;
    QHash<QString, qint64> m_delays;
    int m_storeOpens = 0;
    QList<QPair<QUrl, QVariantMap>> m_pushed;
    QDateTime m_now = QDateTime::currentDateTime();
};

} // namespace vantorel::test
