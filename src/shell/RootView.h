#pragma once

#include "shell/ShellServices.h"

#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;

namespace vantorel {

// The top of the view tree: the gradient background, the managers around the
// root navigator, and the sign-in flow or the home shell by the account token.
class RootView final {
public:
    // Registers the view modules in the engine, publishes the services and
    // builds the root view inside the parent (filling it). Null when the view
    // cannot be built; the errors go to the engine's warnings.
    static QQuickItem* create(QQmlEngine& engine, QQuickItem* parent, const ShellServices& services);
    static QQuickItem* create(QQmlEngine& engine, QQuickItem* parent, ProviderContainer& container,
        AppController& controller);
    // Starts compiling the root view on the engine's loader thread while the
    // start-up does other work; create() then finds it compiled. Keep the
    // handle until create() has run.
    static std::unique_ptr<QQmlComponent> preload(QQmlEngine& engine);
};

// Makes `import Vantorel.Shell` work in the engine with these services
// (Vantorel.Components included).
void registerShellModule(QQmlEngine& engine, const ShellServices& services);

} // namespace vantorel
