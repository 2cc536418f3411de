#include "pages/panel/more/WebEngineLoader.h"

#include "account/AccountLog.h"
#include "pages/panel/more/WebEnginePlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPluginLoader>
#include <QQuickWindow>

namespace vantorel {

void prepareForLateWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

QString webEnginePluginFile()
{
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VANTOREL_WEBENGINE_PLUGIN)));
}

WebEngineLoad loadWebEngine(const QString& file)
{
    static QHash<QString, WebEngineLoad> loads;
    if (const auto known = loads.constFind(file); known != loads.cend())
        return *known;
    WebEngineLoad load;
    // Never unloaded: the engine's objects outlive any one page.
    QPluginLoader loader(file);
    QObject* instance = loader.instance();
    load.plugin = qobject_cast<WebEnginePlugin*>(instance);
    if (!load.plugin)
        load.error = instance ? QStringLiteral("not the web engine plug-in") : loader.errorString();
    else
        load.error = load.plugin->unavailableReason();
    if (!load.error.isEmpty()) {
        load.plugin = nullptr;
        AccountLog::warn(QStringLiteral("[webview] the web engine cannot be used (") + file + QStringLiteral("): ")
            + load.error);
    }
    loads.insert(file, load);
    return load;
}

} // namespace vantorel
