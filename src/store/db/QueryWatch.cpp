#include "store/db/QueryWatch.h"

#include "store/db/Database.h"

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
}

bool QueryWatch::completeRun()
{
    m_running = false;
    if (m_stale) {
        start();
        return false;
    }
    return true;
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
