#include "store/db/QueryWatch.h"

#include "store/db/Database.h"

#include <QFutureWatcher>

namespace vantorel::db {

QueryWatch::QueryWatch(Database* database, QSet<QString> tables, std::function<void(QueryWatch*)> runner)
    : m_database(database), m_tables(std::move(tables)), m_runner(std::move(runner))
{
    connect(database, &Database::tablesChanged, this, &QueryWatch::onTablesChanged);
    start();
}

QueryWatch::~QueryWatch() = default;

void QueryWatch::start()
{
    if (!m_database)
        return;
    m_running = true;
    m_stale = false;
    m_runner(this);
    m_writesPostedAt = m_database->postedWrites();
}

void QueryWatch::completeRun(std::function<void()> deliver)
{
    if (m_stale) {
        start();
        return;
    }
    if (m_database && m_database->postedWrites() != m_writesPostedAt) {
        // Jobs run in order and their change notices arrive before this wait
        // ends, so a write among them marks the result out of date first.
        auto* waiting = new QFutureWatcher<void>(this);
        connect(waiting, &QFutureWatcherBase::finished, this, [this, waiting, deliver = std::move(deliver)]() mutable {
            waiting->deleteLater();
            completeRun(std::move(deliver));
        });
        waiting->setFuture(m_database->read([](Connection&) {}));
        m_writesPostedAt = m_database->postedWrites();
        return;
    }
    m_running = false;
    deliver();
}

void QueryWatch::onTablesChanged(const QSet<QString>& tables)
{
    if (!m_tables.intersects(tables))
        return;
    // One run at a time: a run that is under way is marked out of date and
    // repeated when it ends, so a burst of writes costs one extra run.
    if (m_running)
        m_stale = true;
    else
        start();
}

} // namespace vantorel::db
