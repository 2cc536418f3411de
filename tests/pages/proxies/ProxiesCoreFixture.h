#pragma once

#include "../../core/CoreLinkFixture.h"

#include "ManualClock.h"
#include "common/Debouncer.h"
#include "pages/main/proxies/ProxiesViewModel.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace vantorel::test {

// The stand-in core with a profile of many proxies: even ones served by a
// local listener, odd ones pointing at a closed port.
class ProxiesCoreTest : public CoreLinkTest {
protected:
    void SetUp() override
    {
        CoreLinkTest::SetUp();
        m_listener.setMaxPendingConnections(1000);
        ASSERT_TRUE(m_listener.listen(QHostAddress::LocalHost, 0));
        // Accept at once, so a burst of connects never fills the backlog.
        QObject::connect(&m_listener, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_listener.nextPendingConnection())
                socket->deleteLater();
        });
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        m_closedPort = closed.serverPort();
        closed.close();
        m_container = std::make_unique<ProviderContainer>(AppState {}, Config {}, std::nullopt);
        m_controller.attach(&m_root, *m_container);
    }

    void TearDown() override
    {
        // A pending switch would run after the fixture has gone.
        m_debouncer.cancelDebounce(FunctionTag::changeProxy);
        m_model.reset();
        CoreLinkTest::TearDown();
    }

    // count proxies n0..n<count-1> in the group Big, the groups Inner
    // (select n1, n2, its own URL) and Outer (select Inner, n0), then extra.
    QByteArray profileYaml(int count, const QByteArray& extraGroups = {}) const
    {
        QByteArray yaml = "mixed-port: 7890\nproxies:\n";
        QByteArray names;
        for (int i = 0; i < count; ++i) {
            const quint16 port = i % 2 == 0 ? m_listener.serverPort() : m_closedPort;
            yaml += "  - {name: n" + QByteArray::number(i) + ", type: ss, server: 127.0.0.1, port: "
                + QByteArray::number(port) + ", cipher: aes-128-gcm, password: x}\n";
            names += (i ? ", n" : "n") + QByteArray::number(i);
        }
        yaml += "proxy-groups:\n"
                "  - {name: Big, type: select, proxies: [" + names + "]}\n"
                "  - {name: Inner, type: select, proxies: [n1, n2], url: 'http://inner/204'}\n"
                "  - {name: Outer, type: select, proxies: [Inner, n0]}\n"
            + extraGroups + "rules:\n  - MATCH,Big\n";
        return yaml;
    }

    // Starts the stand-in with the configuration and publishes its groups.
    void startCore(const QByteArray& yaml)
    {
        makeConnection(shortLimits());
        startAndInit();
        writeConfig(yaml);
        ASSERT_EQ(waitForTask(service().setupConfig({})), QString());
        reloadGroups();
    }

    void reloadGroups() { m_container->groupsProvider.set(waitForTask(service().getProxies()).groups()); }

    // The page's services over the stand-in; the toasts are recorded.
    ProxiesPageServices pageServices()
    {
        ProxiesPageServices services;
        services.controller = &m_controller;
        services.debouncer = &m_debouncer;
        services.testDelay = [this](QString name, QString url) { return service().asyncTestDelay(name, url); };
        services.changeProxy = [this](QString group, QString proxy) {
            m_changes.append({group, proxy});
            return service().changeProxy({group, proxy});
        };
        services.scheduleUpdateGroups = [this] { m_groupReloads++; };
        services.showMessage = [this](QString text) { m_messages.append(text); };
        return services;
    }

    void loadProfile(int count, const QByteArray& extraGroups = {})
    {
        startCore(profileYaml(count, extraGroups));
        m_model = std::make_unique<ProxiesViewModel>();
        m_model->attach(pageServices());
    }

    // A current profile, so that picks, folds and the current group are stored.
    void makeCurrentProfile()
    {
        Profile profile;
        profile.id = 1;
        m_container->profilesProvider.set({profile});
        m_container->currentProfileIdProvider.set(1);
    }

    QTcpServer m_listener;
    quint16 m_closedPort = 0;
    QObject m_root;
    std::unique_ptr<ProviderContainer> m_container;
    AppController m_controller;
    // The switches' debounce, on a clock that the test moves.
    ManualClock m_clock;
    Debouncer m_debouncer {m_clock};
    std::unique_ptr<ProxiesViewModel> m_model;
    QList<std::pair<QString, QString>> m_changes;
    QStringList m_messages;
    int m_groupReloads = 0;
};

} // namespace vantorel::test
