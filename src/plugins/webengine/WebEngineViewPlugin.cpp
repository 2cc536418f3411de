#include "WebEngineViewPlugin.h"

#include <QCoreApplication>
#include <QDir>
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

QObject* WebEngineViewPlugin::persistentProfile(const QString& userAgent, const QString& storageFolder)
{
    if (QObject* made = m_profiles.value(storageFolder))
        return made;
    // A support chat keeps its conversation between visits, as a browser would.
    auto* profile = new QQuickWebEngineProfile(QCoreApplication::instance());
    profile->setStorageName(QStringLiteral("panel"));
    profile->setOffTheRecord(false);
    profile->setPersistentStoragePath(storageFolder);
    profile->setCachePath(QDir(storageFolder).filePath(QStringLiteral("cache")));
    profile->setHttpCacheType(QQuickWebEngineProfile::DiskHttpCache);
    profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::AllowPersistentCookies);
    profile->setHttpUserAgent(userAgent);
    m_profiles.insert(storageFolder, profile);
    return profile;
}

void WebEngineViewPlugin::addScripts(QObject* view, const QList<WebPageScript>& scripts)
{
    // The collection's class is not public; its invokable insert is.
    auto* collection = view ? view->property("userScripts").value<QObject*>() : nullptr;
    if (!collection)
        return;
    for (const WebPageScript& page : scripts) {
        QWebEngineScript script;
        script.setName(page.name);
        script.setSourceCode(page.source);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        QMetaObject::invokeMethod(collection, "insert", Q_ARG(QWebEngineScript, script));
    }
}

QUrl WebEngineViewPlugin::viewSource() const
{
    return QUrl(QStringLiteral("qrc:/vantorel/webengine/PanelWebEngineView.qml"));
}

} // namespace vantorel
