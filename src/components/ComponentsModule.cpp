#include "components/ComponentsModule.h"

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
    loadFonts();
    const QString path = QString(kQmlImportPath);
    if (!engine.importPathList().contains(path))
        engine.addImportPath(path);
    if (theme)
        Theme::install(engine, theme);
}

} // namespace vantorel
