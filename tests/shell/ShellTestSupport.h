/*
 * Runs the shell's real root view so that tests can drive it from the state side and read the
 * outcome from its items. The harness points the services at its own container, controller and
 * theme, then builds the view under the window's content item and shows the window. Tests then set
 * providers or send clicks and look items up by object name.
 */
#pragma once

// A root view over a fresh container in an offscreen window.

#include "QmlWarnings.h"

#include "components/Theme.h"
#include "shell/RootLanguage.h"
#include "shell/RootView.h"
#include "shell/ShellContext.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <functional>
#include <memory>

namespace vantorel::test {

class ShellHarness {
public:
    explicit ShellHarness(std::optional<QString> token = std::nullopt, double width = 720, double height = 560,
        std::function<QString()> panelType = {})
        : container(std::make_unique<ProviderContainer>(makeStartupAppState(14, Brightness::light), Config {}, token))
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // As the start-up does before the root view is built.
        loadRootViewLanguage(QStringLiteral("en"));
        // The layout follows this provider and the window is sized separately, so both get the
        // same numbers before the view is built.
        container->viewSizeProvider.set(ViewSize { width, height });
        window.resize(int(width), int(height));
        theme = new Theme(&engine);
        ThemeProps props = theme->themeProps();
        props.themeMode = ThemeMode::light;
        theme->setThemeProps(props);
        ShellServices services;
        services.container = container.get();
        services.controller = &controller;
        services.theme = theme;
        // Only counted: the window stays open, and a test can go on after a close.
        services.handleWindowClose = [this] { ++windowCloses; };
        services.resumeRendering = [this] { ++resumes; };
        services.panelType = std::move(panelType);
        root = RootView::create(engine, window.contentItem(), services);
        window.show();
    }

    // Searches QObject children, which can differ from visual children; null when there is no root
    // or no match.
    template <class T = QQuickItem> T* find(const QString& name) const
    {
        return root ? root->findChild<T*>(name) : nullptr;
    }
    QQuickItem* navigatorTop() const
    {
        auto* navigator = find<QQuickItem>(QStringLiteral("rootNavigator"));
        return navigator ? qvariant_cast<QQuickItem*>(navigator->property("currentItem")) : nullptr;
    }

    // A QML warning while it lives fails the test.
    QmlWarningGuard qmlWarnings;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<ProviderContainer> container;
    AppController controller;
    Theme* theme = nullptr;
    QQuickItem* root = nullptr;
    int windowCloses = 0;
    int resumes = 0;
};

} // namespace vantorel::test
