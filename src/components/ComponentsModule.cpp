#include "components/ComponentsModule.h"

#include "components/Links.h"
#include "components/RemoteImageProvider.h"
#include "components/Theme.h"

#include <QFontDatabase>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

void loadFonts()
{
    static const bool loaded = [] {
        for (const char* file : { "MaterialIcons-Regular.ttf", "JetBrainsMono-Regular.ttf", "JetBrainsMono-Bold.ttf",
                 "NotoColorEmoji.ttf" }) {
            const QString path = u":/qt/qml/Vantorel/Components/fonts/"_s + QLatin1StringView(file);
            if (QFontDatabase::addApplicationFont(path) < 0)
                qWarning("Bundled font %s could not be loaded", file);
        }
        return true;
    }();
    Q_UNUSED(loaded)
}

} // namespace

void registerComponentsModule(QQmlEngine& engine, Theme* theme)
{
    registerComponentsModule(engine, ComponentServices { theme, nullptr, {} });
}

void registerComponentsModule(QQmlEngine& engine, const ComponentServices& services)
{
    loadFonts();
    const QString path = QString(kQmlImportPath);
    if (!engine.importPathList().contains(path))
        engine.addImportPath(path);
    if (services.theme)
        Theme::install(engine, services.theme);
    if (services.links)
        Links::install(engine, services.links);
    if (!engine.imageProvider(u"vantorel"_s))
        engine.addImageProvider(u"vantorel"_s, new RemoteImageProvider(services.imageProxy));
}

} // namespace vantorel
