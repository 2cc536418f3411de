/*
 * Prepares a QML engine for the components: fonts, import path, then the optional services and the
 * image provider.
 */
#include "components/ComponentsModule.h"

#include "components/AppFonts.h"
#include "components/Links.h"
#include "components/RemoteImageProvider.h"
#include "components/Theme.h"

#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

void addQmlImportPath(QQmlEngine& engine)
{
    const QString path = QString(kQmlImportPath);
    if (!engine.importPathList().contains(path))
        engine.addImportPath(path);
}

void registerComponentsModule(QQmlEngine& engine, Theme* theme)
{
    // The empty imageProxy still reaches the image provider.
    registerComponentsModule(engine, ComponentServices { theme, nullptr, {} });
}

void registerComponentsModule(QQmlEngine& engine, const ComponentServices& services)
{
    loadAppFonts();
    addQmlImportPath(engine);
    if (services.theme)
        Theme::install(engine, services.theme);
    if (services.links)
        Links::install(engine, services.links);
    // The engine takes ownership of the provider. A later call for the same engine keeps the first
    // one, and with it the first imageProxy.
    if (!engine.imageProvider(u"vantorel"_s))
        engine.addImageProvider(u"vantorel"_s, new RemoteImageProvider(services.imageProxy));
}

} // namespace vantorel
