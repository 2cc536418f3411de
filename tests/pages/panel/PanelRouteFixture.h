#pragma once

// Account pages pushed over the home shell, as a user meets them: a signed-in
// session at the account stand-in, and the pages in app page routes on a root
// navigator (a StackView) under the app-wide overlay layer. A page pushes the
// next one through the panel services, which push onto the same navigator.

#include "PanelPageFixture.h"

#include "account/AccountApi.h"
#include "shell/PageRoutes.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>

namespace vantorel::test {

class PanelRouteTest : public PanelPageTest {
protected:
    void SetUp() override
    {
        PanelPageTest::SetUp();
        useBaseUrl();
    }

    // Signs the stand-in's user in: its answer cached, its token kept.
    void signIn()
    {
        const Json answer = waitForTask(m_api->login(
            QStringLiteral("user@example.com"), QStringLiteral("secret-pass-1"), AccountApi::Client::Shared));
        const std::optional<QString> token = AccountApi::loginTokenOf(answer);
        ASSERT_TRUE(token);
        m_token = *token;
        m_session->cacheUserInfo(answer);
        waitForTask(m_session->saveAuthToken(m_token));
    }

    // A page of the home shell's bar, first on the root navigator: the shell
    // gives it no close callback.
    void showShellPage(const QUrl& source)
    {
        m_shellPage = true;
        showPage(source);
        m_shellPage = false;
    }

    // The root navigator with the page of the source on it.
    void showPage(const QUrl& source, const QVariantMap& properties = {})
    {
        m_scene = std::make_unique<PageScene>();
        PanelPageServices s = services();
        s.pushPage = [this](const QUrl& url, const QVariantMap& props) { push(url, props); };
        installPanelPageServices(m_scene->engine, s);
        installPageClock(m_scene->engine, m_clock);
        const QByteArray qml
            = "import QtQuick\nimport QtQuick.Controls\nimport Vantorel.Components\n"
              "Item {\n"
              "    function pushRoute(source, properties) { return nav.push(source, properties) }\n"
              "    function popRoute() { nav.pop() }\n"
              "    function clearRoutes() { nav.clear() }\n"
              "    Item {\n"
              "        id: page\n"
              "        anchors.fill: parent\n"
              "        StackView { id: nav; objectName: \"navigator\"; anchors.fill: parent }\n"
              "    }\n"
              "    OverlayLayer { objectName: \"layer\"; anchors.fill: parent; appWide: true; backdrop: page }\n"
              "}\n";
        ASSERT_TRUE(m_scene->load(qml, QStringLiteral("qrc:/test/Routes.qml"), QSizeF(720, 692)));
        push(source, properties);
        ASSERT_TRUE(top());
    }

    // Pushes as the root view does: the page gets a close callback that acts
    // only while it is on top.
    void push(const QUrl& source, const QVariantMap& properties)
    {
        QQuickItem* nav = navigator();
        auto* handle = new RouteHandle(nav, nav);
        QQuickItem* root = m_scene->root.get();
        QObject::connect(
            handle, &RouteHandle::popRequested, nav, [root] { QMetaObject::invokeMethod(root, "popRoute"); });
        QObject::connect(handle, &RouteHandle::finished, handle, &QObject::deleteLater);
        QVariantMap props = properties;
        if (!m_shellPage)
            props.insert(QStringLiteral("closeRoute"), QVariant::fromValue<QObject*>(handle));
        QVariant item;
        QMetaObject::invokeMethod(m_scene->root.get(), "pushRoute", Q_RETURN_ARG(QVariant, item),
            Q_ARG(QVariant, QVariant(source)), Q_ARG(QVariant, QVariant(props)));
        handle->setPage(qvariant_cast<QQuickItem*>(item));
        m_pushes.append(source);
    }

    // Closes the open toasts only: sheets and dialogs stay.
    void dismissToastsOnly()
    {
        for (int i = m_scene->overlays->count() - 1; i >= 0; --i) {
            OverlayRoute* route = m_scene->overlays->at(i);
            if (route && route->kind() == OverlayRoute::Kind::PanelToast)
                route->close();
        }
        ASSERT_TRUE(runQueuedCalls());
    }
    // The page leaves the navigator, as when the user closed it.
    void closeAllPages() { QMetaObject::invokeMethod(m_scene->root.get(), "clearRoutes"); }

    QQuickItem* navigator() const { return m_scene->find(QStringLiteral("navigator")); }
    QQuickItem* top() const { return qvariant_cast<QQuickItem*>(navigator()->property("currentItem")); }
    int depth() const { return navigator()->property("depth").toInt(); }
    bool settled() const { return !navigator()->property("busy").toBool(); }
    QQuickItem* inTop(const QString& name) const { return findItem(top(), name); }
    template <class Model> Model* topModel() const { return top()->property("model").value<Model*>(); }

    void clickIn(const QString& name)
    {
        QQuickItem* item = inTop(name);
        ASSERT_TRUE(item) << name.toStdString();
        scrollIntoView(item);
        m_scene->click(item);
    }
    // Types into a text box of the top page: a click on it, then the keys.
    void typeInto(const QString& name, const QString& text)
    {
        QQuickItem* box = inTop(name);
        ASSERT_TRUE(box) << name.toStdString();
        QQuickItem* input = findItem(box, QStringLiteral("input"));
        m_scene->click(input ? input : box);
        for (const QChar c : text) {
            if (c == u'\n')
                QTest::keyClick(&m_scene->window, Qt::Key_Return);
            else
                QTest::keyClick(&m_scene->window, c.toLatin1());
        }
    }
    QString textOf(const QString& name) const
    {
        QQuickItem* item = inTop(name);
        return item ? item->property("text").toString() : QString();
    }
    bool visibleIn(const QString& name) const
    {
        QQuickItem* item = inTop(name);
        return item && item->isVisible();
    }

    // The last request of the action that the stand-in heard, decrypted.
    Json lastParams(const QString& action) const
    {
        const auto* received = lastReceived(action);
        return received ? received->params : Json();
    }

    void saveScreenshot(const QString& name)
    {
        if (OverlayRoute* route = m_scene->overlays->top()) {
            ASSERT_TRUE(waitUntilEntered(route));
        }
        ASSERT_TRUE(waitUntilExited(m_scene->overlays));
        VT_WAIT_FOR(settled());
        ASSERT_TRUE(waitUntilSettled(top()));
        const QImage shot = m_scene->window.grabWindow();
        ASSERT_FALSE(shot.isNull());
        QDir().mkpath(QStringLiteral(VANTOREL_BINARY_DIR "/screenshots"));
        ASSERT_TRUE(shot.save(QStringLiteral(VANTOREL_BINARY_DIR "/screenshots/") + name + QStringLiteral(".png")));
    }

    QString m_token;
    QList<QUrl> m_pushes;
    bool m_shellPage = false;
};

} // namespace vantorel::test
