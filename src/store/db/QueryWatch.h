#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

namespace vantorel::db {

class Database;

// Keeps a watched query alive: it runs the query now and again after every
// committed write to a table the query reads, and delivers each result on the
// thread that made it. A result is never older than a write posted before its
// delivery: callers show a write before the database has it, and an answer read
// before that write would put the previous state back. Destroying it ends the
// watching; nothing is delivered afterwards.
class QueryWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QueryWatch)

public:
    // runner posts the query once and, when it has finished, hands
    // completeRun() what delivers its result, on this object's thread.
    QueryWatch(Database* database, QSet<QString> tables, std::function<void(QueryWatch*)> runner);
    ~QueryWatch() override;

    const QSet<QString>& tables() const { return m_tables; }

    // Ends a run: deliver runs now, or once the writes posted after the query
    // have run; when one of them wrote to the tables, or a write committed
    // while the query ran, the query runs again instead.
    void completeRun(std::function<void()> deliver);

private:
    void start();
    void onTablesChanged(const QSet<QString>& tables);

    QPointer<Database> m_database;
    QSet<QString> m_tables;
    std::function<void(QueryWatch*)> m_runner;
    bool m_running = false;
    bool m_stale = false;
    // The database's posted writes once the run (or its last wait) was posted.
    quint64 m_writesPostedAt = 0;
};

} // namespace vantorel::db
