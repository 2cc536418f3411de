#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "pages/panel/more/WebEngineLoader.h"

#include <functional>
#include <optional>

namespace vantorel {

struct PanelPageServices;

// What the panel's web view page decides: whether the engine can run here
// (its plug-in, loaded when a page first needs it, and the view it offers),
// the profile its pages get (kept under the app's folder, the mobile user
// agent) and the scripts of its view (the chat panel patch and the page's own
// script at document start),
// which navigations stay inside, and what leaves through the link opener.
class PanelWebViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(PanelWebViewModel)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY pageChanged)
    Q_PROPERTY(QString baseUrl READ baseUrl WRITE setBaseUrl NOTIFY pageChanged)
    Q_PROPERTY(QString pageScript READ pageScript WRITE setPageScript NOTIFY pageChanged)
    Q_PROPERTY(bool engineAvailable READ engineAvailable NOTIFY engineChanged)
    // The view's QML, from the engine's plug-in; empty where the engine cannot run.
    Q_PROPERTY(QUrl viewSource READ viewSource NOTIFY engineChanged)
    // The plug-in's QQuickWebEngineProfile kept under the app's folder.
    Q_PROPERTY(QObject* profile READ profile CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadChanged)
    Q_PROPERTY(int progress READ progress NOTIFY loadChanged)
    // What the view loads first when there is no html: the url, else about:blank.
    Q_PROPERTY(QUrl startUrl READ startUrl NOTIFY pageChanged)
    // The base of an html document: the base URL, else about:blank.
    Q_PROPERTY(QUrl documentBase READ documentBase NOTIFY pageChanged)
    Q_PROPERTY(QString stripScript READ stripScript CONSTANT)

public:
    static QString userAgent();
    static QString chatWidgetPatchScript();
    static QString pageStripScript();

    explicit PanelWebViewModel(QObject* parent = nullptr);
    ~PanelWebViewModel() override;

    void classBegin() override { }
    void componentComplete() override;

    QString url() const { return m_url; }
    void setUrl(const QString& url);
    QString baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QString& baseUrl);
    QString pageScript() const { return m_pageScript; }
    void setPageScript(const QString& script);
    QUrl startUrl() const;
    QUrl documentBase() const;
    QString stripScript() const { return pageStripScript(); }

    // A process running as root has the engine's sandbox turned off (else
    // the engine would end the process on its first view).
    static bool sandboxAllowsEngine();
    // The plug-in loaded and the view made; loads the plug-in on first use.
    bool engineAvailable();
    QUrl viewSource();
    QObject* profile();
    // The folder the pages' profile keeps its storage in.
    static QString storageFolder();
    // The view is made: the page's scripts join it before its first load.
    Q_INVOKABLE void attachView(QObject* view);
    bool loading() const { return m_loading; }
    int progress() const { return m_progress; }

    // The host of the page's url, else of its base URL; none when neither has one.
    std::optional<QString> webViewPageHost() const;
    // A web address away from the page's host (any web address when the page has none).
    bool isExternalNavigation(const QUrl& url) const;
    // Opens a trimmed web address in the browser; anything else is dropped.
    Q_INVOKABLE void openExternalWebUrl(const QString& text) const;

    // The navigation decision: true lets the view go there. Web addresses of
    // other hosts (main frame) and chat links go to the browser or the chat
    // app instead; every scheme but http(s), about:blank and the page's own
    // document is refused.
    Q_INVOKABLE bool allowNavigation(const QUrl& url, bool mainFrame);
    // The view is about to load the page's own html document (a data: address).
    Q_INVOKABLE void loadingOwnDocument() { m_ownDocumentPending = true; }
    // A window the page asked for: its web address goes to the browser.
    Q_INVOKABLE void handleNewWindow(const QUrl& url) const;

    // The view's QML could not be made: logged, and the page says so.
    Q_INVOKABLE void viewFailed();

    // Back on a page pushed without a close callback: closes it while it is on top.
    Q_INVOKABLE void closeOutsideRoute(QObject* page) const;

    Q_INVOKABLE void loadStarted();
    Q_INVOKABLE void setProgress(int progress);
    Q_INVOKABLE void loadStopped();

    // Where links leave the app; the panel services' opener when not set.
    void setOpener(std::function<bool(const QUrl&)> opener) { m_opener = std::move(opener); }

Q_SIGNALS:
    void pageChanged();
    void loadChanged();
    void engineChanged();

private:
    bool openOutside(const QUrl& url) const;
    const WebEngineLoad& engine();

    QString m_url;
    QString m_baseUrl;
    QString m_pageScript;
    bool m_loading = true;
    int m_progress = 0;
    bool m_ownDocumentPending = false;
    std::optional<WebEngineLoad> m_engine;
    bool m_viewFailed = false;
    std::function<bool(const QUrl&)> m_opener;
};

} // namespace vantorel
