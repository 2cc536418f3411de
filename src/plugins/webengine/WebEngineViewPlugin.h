#pragma once

#include "pages/panel/more/WebEnginePlugin.h"

#include <QObject>

namespace vantorel {

class WebEngineViewPlugin : public QObject, public WebEnginePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VANTOREL_WEBENGINE_PLUGIN_IID)
    Q_INTERFACES(vantorel::WebEnginePlugin)

public:
    QString unavailableReason() const override;
    QObject* createProfile(const QString& userAgent, const QList<WebPageScript>& scripts, QObject* parent) override;
    QUrl viewSource() const override;
};

} // namespace vantorel
