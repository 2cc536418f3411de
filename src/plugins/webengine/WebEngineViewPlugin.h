/*
 * Declares the Qt plugin that supplies web engine profiles, page scripts and the view's QML
 * source.
 */
#pragma once

#include "pages/panel/more/WebEnginePlugin.h"

#include <QHash>
#include <QObject>

namespace vantorel {

class WebEngineViewPlugin : public QObject, public WebEnginePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VANTOREL_WEBENGINE_PLUGIN_IID)
    Q_INTERFACES(vantorel::WebEnginePlugin)

public:
    QString unavailableReason() const override;
    QObject* persistentProfile(const QString& userAgent, const QString& storageFolder) override;
    void addScripts(QObject* view, const QList<WebPageScript>& scripts) override;
    QUrl viewSource() const override;

private:
    // One profile per storage folder, made on the first request and handed out again afterwards;
    // the application object is their parent.
    QHash<QString, QObject*> m_profiles;
};

} // namespace vantorel
