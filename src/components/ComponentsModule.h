#pragma once

#include <QString>

class QQmlEngine;

namespace vantorel {

class Theme;

// The import path under which the app's QML modules live (qrc:/qt/qml; Qt 6.4
// does not search it by default).
inline constexpr QLatin1StringView kQmlImportPath { "qrc:/qt/qml" };

// Makes `import Vantorel.Components` work in the engine: adds the import path,
// loads the bundled fonts once and, when given, installs the engine's Theme
// (else the engine gets a default theme on first use).
void registerComponentsModule(QQmlEngine& engine, Theme* theme = nullptr);

} // namespace vantorel
