/*
 * Builds the root QML view on an engine. When signed in, create() first starts compiling the
 * current home page asynchronously, then registers the theme, components, context and overlay
 * services, and only then creates the view, whose QML needs that registration. preload() can run
 * earlier and compiles the same URL.
 */
#include "shell/RootView.h"

#include "components/ComponentsModule.h"
#include "components/OverlayServices.h"
#include "components/TextScaling.h"
#include "components/Theme.h"
#include "shell/AppGradient.h"
#include "shell/HomeShellModel.h"
#include "shell/ShellContext.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace vantorel {

namespace {
const auto kRootViewUrl = QStringLiteral("qrc:/qt/qml/Vantorel/Shell/RootView.qml");
}

void registerShellModule(QQmlEngine& engine, const ShellServices& given)
{
    // A theme made here must reach both the components module and the new context, hence the
    // changeable copy.
    ShellServices services = given;
    if (!services.theme) {
        auto* theme = new Theme(&engine);
        theme->follow(services.container->themeSettingProvider);
        theme->setSystemTextScale(clampedTextScale(textscale::systemFactor()));
        services.theme = theme;
    }
    registerComponentsModule(engine, services.theme);
    // A context already installed on the engine is kept, so a later call does not replace the
    // services it holds.
    ShellContext* context = ShellContext::of(&engine);
    if (!context) {
        context = new ShellContext(services, &engine);
        ShellContext::install(engine, context);
    }
    installOverlayServices(engine, OverlayServices { &services.container->isMobileViewProvider, &context->backBlock() });
}

std::unique_ptr<QQmlComponent> RootView::preload(QQmlEngine& engine)
{
    addQmlImportPath(engine);
    return std::make_unique<QQmlComponent>(&engine, QUrl(kRootViewUrl), QQmlComponent::Asynchronous);
}

QQuickItem* RootView::create(QQmlEngine& engine, QQuickItem* parent, const ShellServices& services)
{
    // The home shell's first page compiles on the loader thread while the
    // module is registered (fonts, theme), not inside the shell's creation.
    std::unique_ptr<QQmlComponent> firstPage;
    // Signed out, the sign-in flow comes first, so compiling a home page ahead would gain nothing.
    if (ShellContext::signedInAt(*services.container)) {
        const QUrl source = HomeShellModel::pageSource(services.container->currentPageLabelProvider.value());
        if (!source.isEmpty()) {
            // Needed this early because the component below starts resolving its imports before
            // the module registration runs.
            addQmlImportPath(engine);
            firstPage = std::make_unique<QQmlComponent>(&engine, source, QQmlComponent::Asynchronous);
        }
    }
    registerShellModule(engine, services);
    QQmlComponent component(&engine, QUrl(kRootViewUrl));
    if (component.isError()) {
        Q_EMIT engine.warnings(component.errors());
        return nullptr;
    }
    QObject* object = component.beginCreate(engine.rootContext());
    // A failed creation gives null, and a root object that is not an item is deleted; both cases
    // report warnings and return null.
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        delete object;
        Q_EMIT engine.warnings(component.errors());
        return nullptr;
    }
    // Both parents are set before completeCreate, so completion handlers in the view already find
    // it inside its parent.
    item->setParent(parent);
    item->setParentItem(parent);
    component.completeCreate();
    return item;
}

QQuickItem* RootView::create(QQmlEngine& engine, QQuickItem* parent, ProviderContainer& container,
    AppController& controller)
{
    ShellServices services;
    services.container = &container;
    services.controller = &controller;
    return create(engine, parent, services);
}

} // namespace vantorel
