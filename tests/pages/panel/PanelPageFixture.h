#pragma once

// The sign-in pages as a user meets them: the real auth navigator under an
// app-wide overlay layer, its services over the account service stand-in on a
// loopback port, a preferences file and an in-memory key store. The profile
// set-up of a sign-in is recorded instead of run.

#include "../../account/AccountTestSupport.h"
#include "CountingNetwork.h"
#include "ItemTree.h"
#include "ManualClock.h"
#include "PageHarness.h"
#include "WaitFor.h"

#include "account/AccountApi.h"
#include "account/AccountHttpClient.h"
#include "account/AccountSession.h"
#include "common/ClockWait.h"
#include "components/OverlayRoute.h"
#include "components/PageClock.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/auth/AuthRoutes.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"

#include <QQmlComponent>
#include <QTemporaryDir>
#include <QTest>

#include <qcorotimer.h>

namespace vantorel::test {

class PanelPageTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        server().addUser(QStringLiteral("user@example.com"), QStringLiteral("secret-pass-1"));
        m_prefs = std::make_unique<Preferences>(m_dir.filePath(QStringLiteral("prefs.json")));
        m_session = std::make_unique<AccountSession>(*m_prefs, m_secure);
        m_shared.setUserAgent(AccountHttpClient::accountUserAgent());
        m_api = std::make_unique<AccountApi>(m_shared, &m_login);
    }
    void TearDown() override
    {
        delete m_navigator;
        m_scene.reset();
        AccountTest::TearDown();
    }

    void useBaseUrl() { ApiHelper::setBaseURL(server().baseUrl()); }

    PanelPageServices services()
    {
        PanelPageServices s;
        s.container = &m_container;
        s.api = m_api.get();
        s.session = m_session.get();
        s.waitForBaseUrl = m_waitForBaseUrl;
        s.finishLogin = [this](QString token) -> QCoro::Task<void> {
            m_finished.append(token);
            // The profile set-up takes this long on the test's clock.
            ClockWait setUp(m_clock, std::chrono::milliseconds(m_finishMilliseconds));
            co_await setUp;
        };
        s.openUrl = [this](const QUrl& url) {
            m_opened.append(url);
            return true;
        };
        s.pushPage = [this](const QUrl& source, const QVariantMap& properties) { m_pushed.append({ source, properties }); };
        return s;
    }

    // The navigator on its login page.
    void showNavigator()
    {
        m_scene = std::make_unique<PageScene>();
        installPanelPageServices(m_scene->engine, services());
        ASSERT_TRUE(m_scene->load(pageUnderLayer("import QtQuick", ""), QStringLiteral("qrc:/test/Scene.qml"),
            QSizeF(720, 692)));
        QQmlComponent component(&m_scene->engine, AuthRoutes::navigatorSource());
        m_navigator = qobject_cast<QQuickItem*>(component.create());
        ASSERT_TRUE(m_navigator) << component.errorString().toStdString();
        m_navigator->setParentItem(m_scene->root->childItems().first());
        m_navigator->setSize(QSizeF(720, 692));
        m_navigator->forceActiveFocus();
        ASSERT_TRUE(m_scene->overlays);
    }

    // The navigator's transitions have finished.
    bool settled() const
    {
        auto* stack = m_navigator->property("stack").value<QQuickItem*>();
        return stack && !stack->property("busy").toBool();
    }
    QQuickItem* page() const { return qvariant_cast<QQuickItem*>(m_navigator->property("currentItem")); }
    QQuickItem* inPage(const QString& name) const { return findItem(page(), name); }
    template <class Model> Model* model() const { return page()->property("model").value<Model*>(); }

    // Types into the field as a user does: a click on it, then the keys.
    void type(const QString& fieldName, const QString& text)
    {
        QQuickItem* field = findItem(inPage(fieldName), QStringLiteral("authField"));
        ASSERT_TRUE(field) << fieldName.toStdString();
        m_scene->click(field);
        for (const QChar c : text)
            QTest::keyClick(&m_scene->window, c.toLatin1());
    }
    void press(const QString& name) { m_scene->click(inPage(name)); }

    // The texts of the toasts open now (a closed one may still be leaving).
    QStringList toasts() const
    {
        QStringList texts;
        for (int i = 0; i < m_scene->overlays->count(); ++i) {
            QQuickItem* content = m_scene->overlays->at(i)->content();
            for (QQuickItem* item : itemsBelow(content)) {
                if (item->objectName() == QStringLiteral("toastMessage"))
                    texts.append(item->property("text").toString());
            }
        }
        return texts;
    }
    bool toastShown(const QString& text) const { return toasts().contains(text); }
    // Closes the open toasts: their barrier would take the next click.
    void dismissToasts()
    {
        while (OverlayRoute* top = m_scene->overlays->top())
            top->close();
        ASSERT_TRUE(runQueuedCalls());
    }

    // What the pages' client has sent; its answers, handled and laid out.
    int requestsSent() const { return m_network.sent; }
    bool nothingInFlight() const { return m_network.idle(); }
    [[nodiscard]] bool answersHandled() { return m_network.waitUntilAnswered(m_scene ? &m_scene->window : nullptr); }

    // How often the stand-in heard the action.
    int heard(const QString& action) const { return m_server->count(action); }
    const standin::AccountServer::Received* lastReceived(const QString& action) const
    {
        const auto& all = m_server->received();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->action == action)
                return &*it;
        return nullptr;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Preferences> m_prefs;
    MemorySecureStore m_secure;
    std::unique_ptr<AccountSession> m_session;
    CountingNetwork m_network;
    AccountHttpClient m_shared { AccountHttpClient::Kind::Shared, &m_network };
    AccountHttpClient m_login { AccountHttpClient::Kind::Login };
    std::unique_ptr<AccountApi> m_api;
    ProviderContainer m_container { AppState {}, Config {}, std::nullopt };
    std::function<QCoro::Task<std::optional<QString>>(std::chrono::milliseconds)> m_waitForBaseUrl;
    int m_finishMilliseconds = 0;
    QStringList m_finished;
    QList<QUrl> m_opened;
    QList<QPair<QUrl, QVariantMap>> m_pushed;
    // The clock of the views' own delays where a test installs it
    // (installPageClock); made before the scene, gone after it.
    ManualClock m_clock;
    std::unique_ptr<PageScene> m_scene;
    QQuickItem* m_navigator = nullptr;
};

} // namespace vantorel::test
