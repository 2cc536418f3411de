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
    // The profile of the app's pages under the folder: cache, cookies and
    // local storage kept there between visits, the user agent. Made on first
    // use and kept for the process (two profiles on one folder would clash).
    virtual QObject* persistentProfile(const QString& userAgent, const QString& storageFolder) = 0;
    // Scripts run at document start in the main frame of the view's pages.
    virtual void addScripts(QObject* view, const QList<WebPageScript>& scripts) = 0;
    // The view, a WebEngineView with the required properties `page` (the
    // PanelWebViewModel) and `html` (the document to show instead of the url).
    virtual QUrl viewSource() const = 0;
};

} // namespace vantorel

#define VANTOREL_WEBENGINE_PLUGIN_IID "app.vantorel.WebEnginePlugin/2"
Q_DECLARE_INTERFACE(vantorel::WebEnginePlugin, VANTOREL_WEBENGINE_PLUGIN_IID)
