#pragma once

#include "pages/panel/PanelPageModel.h"
#include "pages/panel/more/RunLog.h"

#include <QAbstractListModel>

namespace vantorel {

class DebugLogFile;

// The entries the run log shows, one card each.
class RunLogEntriesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_DISABLE_COPY_MOVE(RunLogEntriesModel)

public:
    enum Roles { FirstLineRole = Qt::UserRole + 1, RestRole, LevelRole, IssueRole };

    explicit RunLogEntriesModel(QObject* parent = nullptr);
    ~RunLogEntriesModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(QList<RunLogEntry> entries);
    const QList<RunLogEntry>& entries() const { return m_entries; }

private:
    QList<RunLogEntry> m_entries;
};

// The run log page: the last 800 lines of the debug log as entries, issues
// only or all; reload, copy, export and clear (export and clear one at a
// time). Reading runs in a worker and the newest load wins; nothing changes
// after the page has gone.
class RunLogModel : public vantorel::PanelPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(RunLogModel)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool issuesOnly READ issuesOnly WRITE setIssuesOnly NOTIFY shownChanged)
    Q_PROPERTY(int count READ count NOTIFY shownChanged)
    Q_PROPERTY(QAbstractListModel* entries READ entriesModel CONSTANT)

public:
    explicit RunLogModel(QObject* parent = nullptr);
    ~RunLogModel() override;

    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    bool issuesOnly() const { return m_issuesOnly; }
    void setIssuesOnly(bool issuesOnly);
    int count() const { return m_shown.rowCount(); }
    QAbstractListModel* entriesModel() { return &m_shown; }
    const QList<RunLogEntry>& allEntries() const { return m_entries; }
    QList<RunLogEntry> shownEntries() const { return m_shown.entries(); }

    Q_INVOKABLE void reload();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void exportLog();
    Q_INVOKABLE void clear();

    QCoro::Task<> loadRunLogEntries();
    QCoro::Task<> clearRunLog();
    QCoro::Task<> exportRunLog();

Q_SIGNALS:
    void loadingChanged();
    void busyChanged();
    void shownChanged();

protected:
    void started() override;

private:
    DebugLogFile& debugLog() const;
    QString currentToken() const;
    void setLoading(bool loading);
    void setBusy(bool busy);
    void updateShown();
    // True when a file was saved; throws when the save failed.
    QCoro::Task<bool> exportDebugLogFile();

    QList<RunLogEntry> m_entries;
    RunLogEntriesModel m_shown;
    bool m_loading = true;
    bool m_busy = false;
    bool m_issuesOnly = true;
    quint64 m_generation = 0;
};

} // namespace vantorel
