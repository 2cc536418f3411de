#pragma once

#include "store/db/Connection.h"
#include "store/db/DatabaseError.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QThread>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace vantorel::db {

// The asynchronous front of one SQLite file: one connection on a thread of its
// own, opened by the first job. Jobs run one after another in the order they
// were posted; each answers with a QFuture that the caller awaits (co_await
// works through QCoro). After a job whose writes committed, tablesChanged
// announces the tables they touched.
class Database final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Database)

public:
    struct Options {
        QString path;
        Connection::Mode mode = Connection::Mode::ReadWrite;
        // Runs once right after the connection opened (schema creation and checks).
        std::function<void(Connection&)> onOpen;
        QHash<QString, QStringList> deleteAlsoTouches;
    };

    explicit Database(Options options, QObject* parent = nullptr);
    // Lets every posted job finish, then closes the connection.
    ~Database() override;

    const QString& path() const { return m_options.path; }
    Connection::Mode mode() const { return m_options.mode; }

    // Posts a job; f runs on the worker with the open connection. An exception
    // thrown by f (or an opening failure) fails the future.
    template <class F>
    auto run(F&& f) -> QFuture<std::invoke_result_t<F, Connection&>>
    {
        ++m_postedWrites;
        return submit(std::forward<F>(f));
    }
    // The same for a job that only reads: a watched query's result never
    // waits for it (see QueryWatch).
    template <class F>
    auto read(F&& f) -> QFuture<std::invoke_result_t<F, Connection&>>
    {
        return submit(std::forward<F>(f));
    }

    // Closes the connection after the jobs posted so far; later jobs fail.
    QFuture<void> close();

    // How many jobs that may write have been posted so far, from any thread.
    quint64 postedWrites() const { return m_postedWrites.load(); }

Q_SIGNALS:
    void tablesChanged(const QSet<QString>& tables);

private:
    template <class F>
    auto submit(F&& f) -> QFuture<std::invoke_result_t<F, Connection&>>
    {
        using R = std::invoke_result_t<F, Connection&>;
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        post([promise, f = std::forward<F>(f)](Connection& connection) mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    f(connection);
                } else {
                    promise->addResult(f(connection));
                }
            } catch (const DatabaseError& error) {
                promise->setException(error);
            } catch (const std::exception& error) {
                promise->setException(DatabaseError(QString::fromUtf8(error.what())));
            }
            promise->finish();
        },
             [promise](const DatabaseError& error) {
                 promise->setException(error);
                 promise->finish();
             });
        return future;
    }

    void post(std::function<void(Connection&)> job, std::function<void(const DatabaseError&)> failed);
    void runJob(const std::function<void(Connection&)>& job, const std::function<void(const DatabaseError&)>& failed);

    Options m_options;
    QThread m_thread;
    QObject* m_worker = nullptr;
    // Touched only on the worker thread.
    std::unique_ptr<Connection> m_connection;
    std::optional<DatabaseError> m_openError;
    bool m_closed = false;
    std::atomic<quint64> m_postedWrites = 0;
};

} // namespace vantorel::db
