#include "WebEngineViewPlugin.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QWebEngineScript>

namespace vantorel {

QString WebEngineViewPlugin::unavailableReason() const
{
    // Loaded after the application object: the engine's own set-up before it
    // (QtWebEngineQuick::initialize) is what prepareForLateWebEngine did, and
    // without it the engine's pages would draw into contexts no one shares.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts) || !QOpenGLContext::globalShareContext())
        return QStringLiteral("the application was started without shared OpenGL contexts");
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return QStringLiteral("Qt Quick does not draw with OpenGL");
    return {};
}

QObject* WebEngineViewPlugin::createProfile(const QString& userAgent, const QList<WebPageScript>& scripts, QObject* parent)
{
    // No storage name: nothing of the service's pages is kept on disk.
    auto* profile = new QQuickWebEngineProfile(parent);
    profile->setOffTheRecord(true);
    profile->setHttpUserAgent(userAgent);
    profile->setHttpCacheType(QQuickWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::NoPersistentCookies);
    // The collection's class is not public; its invokable insert is.
    auto* collection = profile->property("userScripts").value<QObject*>();
    for (const WebPageScript& page : scripts) {
        QWebEngineScript script;
        script.setName(page.name);
        script.setSourceCode(page.source);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        QMetaObject::invokeMethod(collection, "insert", Q_ARG(QWebEngineScript, script));
    }
    return profile;
}

QUrl WebEngineViewPlugin::viewSource() const
{
    return QUrl(QStringLiteral("qrc:/vantorel/webengine/PanelWebEngineView.qml"));
}

} // namespace vantorel
