#pragma once

// The settings pages' test frame: a real preferences file behind the app
// controller, the page's QML under the app-wide overlay layer, real clicks.
#include "ItemTree.h"
#include "PageHarness.h"
#include "TempHome.h"
#include "WaitFor.h"

#include "l10n/Locale.h"
#include "l10n/MessageRegistry.h"
#include "pages/settings/NetworkSettingsModel.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantorel::test {

using namespace Qt::Literals::StringLiterals;

inline Config startConfig()
{
    Config config;
    // Fields no row may touch.
    config.patchClashConfig.mixedPort = 7777;
    config.patchClashConfig.tun.device = u"utun9"_s;
    config.patchClashConfig.hosts.insert(u"router.lan"_s, u"192.168.1.1"_s);
    config.appSettingProps.dashboardWidgets = { DashboardWidget::networkSpeed };
    config.networkProps.bypassDomain = { u"a.com"_s };
    return config;
}

inline void saveScreenshot(QQuickWindow& window, const QString& name)
{
    const QImage image = window.grabWindow();
    ASSERT_FALSE(image.isNull());
    const QDir dir(QStringLiteral(VANTOREL_BIN_DIR "/../screenshots"));
    ASSERT_TRUE(dir.mkpath(u"."_s));
    EXPECT_TRUE(image.save(dir.filePath(name)));
}

class SettingsPage : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        // As the app does at start: a language is loaded.
        m_previousRegistry = l10n::MessageRegistry::install(&registry);
        registry.loadAppLocalizations(*l10n::parseLocaleText(u"en"_s));
        state = std::make_unique<StoredPageState>(home(), makeStartupAppState(13, Brightness::light), startConfig());
        container = &state->container;
        container->viewSizeProvider.set(ViewSize { 720, 720 });
    }

    void TearDown() override
    {
        scene.reset();
        state.reset();
        l10n::MessageRegistry::install(m_previousRegistry);
        TempHome::TearDown();
    }

    // The page's QML under the app-wide overlay layer.
    void load(const QByteArray& page)
    {
        scene = std::make_unique<PageScene>();
        installSettingsPageController(scene->engine, &state->controller);
        ASSERT_TRUE(scene->load(pageUnderLayer("import QtQuick\nimport Vantorel.Pages.Settings", page),
            u"qrc:/test/SettingsPage.qml"_s, QSizeF(720, 720)));
        stack = scene->overlays;
        ASSERT_TRUE(stack);
        ASSERT_TRUE(waitUntilSettled(scene->root.get()));
    }

    // The item of that name on the top route, else on the page.
    QQuickItem* item(const QString& name) const
    {
        for (int i = stack->count() - 1; i >= 0; --i) {
            if (QQuickItem* found = findItem(stack->at(i)->content(), name))
                return found;
        }
        return scene->find(name);
    }

    // The route whose content holds the item, if any.
    OverlayRoute* routeOf(QQuickItem* target) const
    {
        for (int i = stack->count() - 1; i >= 0; --i) {
            QQuickItem* content = stack->at(i)->content();
            if (content && (content == target || content->isAncestorOf(target)))
                return stack->at(i);
        }
        return nullptr;
    }

    // A real click on the item once it is there and in place: its route has
    // come in, the list that holds it has scrolled it into view.
    void click(const QString& name)
    {
        QQuickItem* target = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (target = item(name)) != nullptr; }, 5000)) << name.toStdString();
        OverlayRoute* route = routeOf(target);
        if (route && route->kind() != OverlayRoute::Kind::PanelToast) {
            ASSERT_TRUE(waitUntilEntered(route)) << name.toStdString();
        }
        scrollIntoView(target);
        ASSERT_TRUE(waitUntilSettled(target)) << name.toStdString();
        scene->click(target);
    }

    template <class T> T* topModel() const
    {
        return stack->top() ? qobject_cast<T*>(stack->top()->model()) : nullptr;
    }
    QString topPageName() const
    {
        return stack->top() && stack->top()->content() ? stack->top()->content()->objectName() : QString();
    }
    // Waits until the page on top has slid into place.
    void settle()
    {
        QQuickItem* page = stack->top() ? stack->top()->content() : nullptr;
        ASSERT_TRUE(page);
        EXPECT_TRUE(QTest::qWaitFor([page] { return page->mapToScene(QPointF(0, 0)).x() == 0; }, 2000));
    }

    const ClashConfig& patch() const { return container->patchClashConfigProvider.value(); }

    l10n::MessageRegistry registry;
    l10n::MessageRegistry* m_previousRegistry = nullptr;
    std::unique_ptr<StoredPageState> state;
    std::unique_ptr<PageScene> scene;
    ProviderContainer* container = nullptr;
    OverlayStack* stack = nullptr;
};

} // namespace vantorel::test
