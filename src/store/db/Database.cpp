/*
 * Runs posted jobs one at a time on a worker thread, as queued calls to an object that lives
 * there. The first job opens the connection; a failed opening is remembered, and later jobs then
 * fail without another try. After a job, the names of the tables with committed writes are taken
 * from the connection and announced from the worker thread.
 */
#include "store/db/Database.h"

#include <QMetaObject>

namespace vantorel::db {

Database::Database(Options options, QObject* parent) : QObject(parent), m_options(std::move(options))
{
    m_thread.setObjectName(QStringLiteral("database"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

Database::~Database()
{
    // Queued jobs run in order, so this waits for every job posted before.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_connection.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QFuture<void> Database::close()
{
    // Closing is itself a job, so the connection is destroyed on the thread that used it, behind
    // the jobs posted earlier.
    return run([this](Connection&) {
        m_connection.reset();
        m_closed = true;
    });
}

void Database::post(std::function<void(Connection&)> job, std::function<void(const DatabaseError&)> failed)
{
    QMetaObject::invokeMethod(
        m_worker, [this, job = std::move(job), failed = std::move(failed)] { runJob(job, failed); },
        Qt::QueuedConnection);
}

void Database::runJob(const std::function<void(Connection&)>& job,
                      const std::function<void(const DatabaseError&)>& failed)
{
    if (m_closed) {
        failed(DatabaseError(QStringLiteral("the database %1 is closed").arg(m_options.path)));
        return;
    }
    if (!m_connection && !m_openError) {
        try {
            auto connection = std::make_unique<Connection>(m_options.path, m_options.mode);
            connection->setDeleteAlsoTouches(m_options.deleteAlsoTouches);
            if (m_options.onOpen)
                m_options.onOpen(*connection);
            // Drops what onOpen wrote, so schema creation is not announced as a change along with
            // the first job's writes.
            connection->takeCommittedWrites();
            // Stored only after onOpen succeeded; when it throws a DatabaseError, the local
            // connection is destroyed and the error kept instead.
            m_connection = std::move(connection);
        } catch (const DatabaseError& error) {
            m_openError = error;
        }
    }
    if (m_openError) {
        failed(*m_openError);
        return;
    }
    job(*m_connection);
    if (!m_connection)
        return; // closed by the job
    const QSet<QString> written = m_connection->takeCommittedWrites();
    if (!written.isEmpty())
        Q_EMIT tablesChanged(written);
}

} // namespace vantorel::db
