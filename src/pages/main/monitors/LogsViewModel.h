#pragma once

// The logs page: the app's log (logsProvider) filtered by the scaffold's
// keywords and search text, newest first, refreshed at most every 300 ms
// (throttle tag logs), and the export of every entry to a file the user picks.

#include "l10n/Localizer.h"
#include "model/state/LogsState.h"
#include "pages/main/monitors/ArrivalMirror.h"
#include "pages/main/monitors/LogsListModel.h"
#include "pages/main/monitors/MonitorPageServices.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

class ProviderContainer;

// Not final: QML derives from element types.
class LogsViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(LogsViewModel)
    Q_PROPERTY(vantorel::LogsListModel* entries READ entries NOTIFY languageChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY shownChanged)
    // Counts the changes of the shown entries (the scroll-to-end box follows it).
    Q_PROPERTY(int shownRevision READ shownRevision NOTIFY shownChanged)
    Q_PROPERTY(bool autoScrollToEnd READ autoScrollToEnd NOTIFY autoScrollToEndChanged)
    // "No Logs yet".
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY languageChanged)

public:
    static constexpr int kRefreshWindowMs = 300;

    explicit LogsViewModel(QObject* parent = nullptr);
    ~LogsViewModel() override;

    void attach(const MonitorPageServices& services);

    LogsListModel* entries() const { return m_model; }
    bool empty() const { return m_model->rowCount() == 0; }
    int shownRevision() const { return m_shownRevision; }
    bool autoScrollToEnd() const { return m_state.autoScrollToEnd; }
    const LogsState& state() const { return m_state; }

    QString emptyText() const;

    Q_INVOKABLE void setQuery(const QString& query);
    Q_INVOKABLE void setKeywords(const QStringList& keywords);
    Q_INVOKABLE void toggleAutoScrollToEnd();
    // A scroll by the user.
    Q_INVOKABLE void stopAutoScrollToEnd();
    // Not awaited by the page; the outcome is shown (dialog, toast) or nothing on cancel.
    Q_INVOKABLE void exportLogs();

    // True when a file was saved; throws on failure, false on cancel.
    QCoro::Task<bool> writeLogsToFile();
    // writeLogsToFile, its failure a toast, its success the message dialog.
    QCoro::Task<> runLogExport();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void shownChanged();
    void languageChanged();
    void autoScrollToEndChanged();

private:
    void requestRefresh();
    void refresh();
    void showEntries();

    MonitorPageServices m_services;
    ProviderContainer* m_container = nullptr;
    LogsListModel* m_model;
    LogsState m_state;
    // The state's log as of the last look, and the page's copy of it.
    CappedList<Log> m_snapshot;
    ArrivalMirror<Log> m_mirror;
    int m_shownRevision = 0;
    l10n::Localizer m_localizer;
    Subscription m_subscription;
};

} // namespace vantorel
