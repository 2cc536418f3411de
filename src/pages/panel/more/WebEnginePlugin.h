#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QtPlugin>

class QObject;

namespace vantorel {

struct WebPageScript {
    QString name;
    QString source;
};

// What the panel's web view needs of Qt WebEngine, implemented by a plug-in of
// its own (src/plugins/webengine) and loaded when a web page first opens: the
// engine's libraries, linked into the program, cost every start time and memory.
class WebEnginePlugin {
public:
    virtual ~WebEnginePlugin() = default;

    // Why the engine cannot run in this process; empty when it can.
    virtual QString unavailableReason() const = 0;
    // A profile that keeps nothing on disk, with the user agent and the scripts
    // run at document start in the main frame.
    virtual QObject* createProfile(const QString& userAgent, const QList<WebPageScript>& scripts, QObject* parent) = 0;
    // The view, a WebEngineView with the required properties `page` (the
    // PanelWebViewModel) and `html` (the document to show instead of the url).
    virtual QUrl viewSource() const = 0;
};

} // namespace vantorel

#define VANTOREL_WEBENGINE_PLUGIN_IID "app.vantorel.WebEnginePlugin/1"
Q_DECLARE_INTERFACE(vantorel::WebEnginePlugin, VANTOREL_WEBENGINE_PLUGIN_IID)
