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
// thread that made it. Destroying it ends the watching; nothing is delivered
// afterwards.
class QueryWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QueryWatch)

public:
    // runner posts the query once and must call completeRun() from its
    // delivery on this object's thread, delivering only when that is true.
    QueryWatch(Database* database, QSet<QString> tables, std::function<void(QueryWatch*)> runner);
    ~QueryWatch() override;

    const QSet<QString>& tables() const { return m_tables; }

    // Ends a run: false when a write committed while it ran (its result is
    // already out of date, so the query runs again instead).
    bool completeRun();

private:
    void start();
    void onTablesChanged(const QSet<QString>& tables);

    QPointer<Database> m_database;
    QSet<QString> m_tables;
    std::function<void(QueryWatch*)> m_runner;
    bool m_running = false;
    bool m_stale = false;
};

} // namespace vantorel::db
