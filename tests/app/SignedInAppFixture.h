#pragma once

// The whole app against the account stand-in (a demo account) and the
// stand-in core, both child processes, driven through its window as a user
// drives it: find what is shown, click it, type with real keys, sign in.
#include "AccountServerProcess.h"
#include "AppHostFixture.h"
#include "ItemTree.h"
#include "OnScreen.h"
#include "PageHarness.h"
#include "SharedSecureStore.h"

#include "account/ApiHelper.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "store/ProviderContainer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vantorel::test {

class SignedInAppFixture : public AppHostFixture {
protected:
    static inline const QString email = QStringLiteral("user@example.com");
    static inline const QString password = QStringLiteral("secret-pass-1");

    void SetUp() override
    {
        AppHostFixture::SetUp();
        m_server.start({ QStringLiteral("--demo"), email + u':' + password });
        ASSERT_FALSE(m_server.baseUrl().isEmpty());
        m_baseUrl = m_server.baseUrl();
    }
    void TearDown() override
    {
        AppHostFixture::TearDown();
        m_server.stop();
        ApiHelper::setBaseURL({});
    }

    void control(const QJsonObject& command) { m_server.control(QJsonDocument(command).toJson(QJsonDocument::Compact)); }

    // A start as the program makes one, but with the stand-in core, discovery
    // reading the stand-in's manifest and a key store kept between starts.
    void start(const std::function<void(AppRuntimeOptions&)>& more = {})
    {
        startApp([this, &more](AppRuntimeOptions& options) {
            options.coreExecutablePath = QStringLiteral(VANTOREL_BIN_DIR "/QlxCore");
            options.discoverySources = { m_baseUrl + QStringLiteral("/manifest") };
            options.makeSecureStore = [this] { return std::make_unique<SharedSecureStore>(m_keychain); };
            if (more)
                more(options);
        });
        ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get())) << "the app shows its window";
    }

    // The first item of that name a user sees (see OnScreen.h).
    QQuickItem* shown(const QString& name) const { return onScreenItem(m_window->contentItem(), name); }
    QString textOf(const QString& name) const
    {
        QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    void click(QQuickItem* item) { ASSERT_TRUE(clickAtRest(m_window.get(), item)); }
    void clickShown(const QString& name, int wait = 10000)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(name) != nullptr; }, wait)) << name.toStdString();
        click(shown(name));
    }
    // Clicks into the field and types the text with real keys.
    void type(QQuickItem* field, const QString& text)
    {
        ASSERT_TRUE(field);
        click(field);
        ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasActiveFocus(); }, 3000));
        for (const QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }
    // A field of the sign-in pages, by the name of its frame.
    void type(const QString& authFieldName, const QString& text)
    {
        QQuickItem* frame = shown(authFieldName);
        ASSERT_TRUE(frame) << authFieldName.toStdString();
        type(findItem(frame, QStringLiteral("authField")), text);
    }
    void signIn()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("loginButton")) != nullptr; }, 15000))
            << "the login page";
        type(QStringLiteral("emailField"), email);
        type(QStringLiteral("passwordField"), password);
        click(shown(QStringLiteral("loginButton")));
        ProviderContainer* c = m_app->container();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->authTokenProvider.value().has_value(); }, 20000)) << "signed in";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c->profilesProvider.value().isEmpty(); }, 20000));
    }
    // The toasts' barriers would take the next tap.
    void closeToasts()
    {
        OverlayStack* stack = OverlayStack::app();
        ASSERT_TRUE(stack);
        while (OverlayRoute* top = stack->top()) {
            if (top->kind() != OverlayRoute::Kind::PanelToast)
                break;
            top->close();
        }
        ASSERT_TRUE(waitUntilExited(stack)) << "the toasts played out";
    }
    bool toastShows(const QString& text) const
    {
        for (QQuickItem* item : itemsBelow(m_window->contentItem()))
            if (item->objectName() == QStringLiteral("toastMessage") && item->property("text").toString() == text)
                return true;
        return false;
    }

    AccountServerProcess m_server;
    QString m_baseUrl;
    std::shared_ptr<MemorySecureStore> m_keychain = std::make_shared<MemorySecureStore>();
};

} // namespace vantorel::test
