#pragma once

#include <QNetworkProxy>
#include <QString>

#include <functional>

class QQmlEngine;

namespace vantorel {

class Links;
class Theme;

// The import path under which the app's QML modules live (qrc:/qt/qml; Qt 6.4
// does not search it by default).
inline constexpr QLatin1StringView kQmlImportPath { "qrc:/qt/qml" };

// Adds kQmlImportPath to the engine's import paths once.
void addQmlImportPath(QQmlEngine& engine);

// Makes `import Vantorel.Components` work in the engine: adds the import path,
// loads the app's fonts from their files once and, when given, installs the engine's Theme
// (else the engine gets a default theme on first use).
void registerComponentsModule(QQmlEngine& engine, Theme* theme = nullptr);

// Services of the components beyond the theme, for the composition root.
struct ComponentServices {
    Theme* theme = nullptr;
    Links* links = nullptr;
    // The proxy through which remote images load (the app's proxy choice).
    std::function<QNetworkProxy()> imageProxy;
};
void registerComponentsModule(QQmlEngine& engine, const ComponentServices& services);

} // namespace vantorel
