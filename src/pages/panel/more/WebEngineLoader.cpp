/*
 * Prepares the process for a web engine that is loaded later, and loads its plug-in through the
 * shared loadPlugin, giving it the engine check and the warning as callbacks.
 */
#include "pages/panel/more/WebEngineLoader.h"

#include "account/AccountLog.h"
#include "pages/panel/more/WebEnginePlugin.h"

#include <QCoreApplication>
#include <QQuickWindow>

namespace vantorel {

void prepareForLateWebEngine()
{
    // Qt needs this attribute set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

QString webEnginePluginFile()
{
    return pluginFile(QStringLiteral("VantorelWebEngine"));
}

WebEngineLoad loadWebEngine(const QString& file)
{
    return loadPlugin<WebEnginePlugin>(
        file, QStringLiteral("not the web engine plug-in"),
        [](const WebEnginePlugin& plugin) { return plugin.unavailableReason(); },
        [&file](const QString& error) {
            // The file is captured by reference, so this callback must not be kept beyond the
            // call.
            AccountLog::warn(
                QStringLiteral("[webview] the web engine cannot be used (") + file + QStringLiteral("): ") + error);
        });
}

} // namespace vantorel
