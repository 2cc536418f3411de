/*
 * Pairs a read function with the tables it reads, so one definition serves both a single fetch and
 * a live subscription. get() posts the body to the database and returns its future, while watch()
 * wraps the same body in a runner that a QueryWatch calls for each run. A run's outcome passes
 * through completeRun(), which either delivers it or starts another run.
 */
#pragma once

#include "store/db/Database.h"
#include "store/db/QueryWatch.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace vantorel::db {

// A read query: run once with get(), or watched with watch().
template <class T>
class Query final {
public:
    using Body = std::function<T(Connection&)>;
    using OnData = std::function<void(const T&)>;
    using OnError = std::function<void(const DatabaseError&)>;

    // tables must name every table the body reads, because a watch reruns when a changed table is
    // in this set.
    Query(Database* database, QSet<QString> tables, Body body)
        : m_database(database), m_tables(std::move(tables)), m_body(std::move(body))
    {
    }

    const QSet<QString>& tables() const { return m_tables; }

    QFuture<T> get() const { return m_database->read(m_body); }

    // Delivers the result now and after every committed write to one of the
    // query's tables, until the returned watch is destroyed.
    [[nodiscard]] std::unique_ptr<QueryWatch> watch(OnData onData, OnError onError = {}) const
    {
        Database* database = m_database;
        Body body = m_body;
        return std::make_unique<QueryWatch>(
            database, m_tables, [database, body, onData = std::move(onData), onError = std::move(onError)](QueryWatch* watch) {
                // Each run gets its own watcher, owned by the watch, so destroying the watch also
                // drops a run in progress.
                auto* watcher = new QFutureWatcher<T>(watch);
                QObject::connect(watcher, &QFutureWatcherBase::finished, watch, [watch, watcher, onData, onError] {
                    watcher->deleteLater();
                    watch->completeRun([future = watcher->future(), onData, onError]() mutable {
                        try {
                            // Rethrows what the body threw; the future has already finished, so
                            // this does not block.
                            future.waitForFinished();
                        } catch (const DatabaseError& error) {
                            if (onError)
                                onError(error);
                            return;
                        }
                        // A cancelled future can finish without a result, and result() must not be
                        // called on it then.
                        if (future.resultCount() > 0)
                            onData(future.result());
                    });
                });
                // Set after connecting, so a future that finishes at once is not missed.
                watcher->setFuture(database->read(body));
            });
    }

private:
    Database* m_database;
    QSet<QString> m_tables;
    Body m_body;
};

} // namespace vantorel::db
