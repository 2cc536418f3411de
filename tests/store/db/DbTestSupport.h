#pragma once

#include "store/db/Database.h"

#include <QCoreApplication>
#include <QFuture>
#include <QTest>

#include <gtest/gtest.h>

namespace vantorel::db::test {

// Waits for a future while the event loop runs (watch deliveries need it);
// gives its result or rethrows its error.
template <class T>
T await(QFuture<T> future)
{
    const bool done = QTest::qWaitFor([&] { return future.isFinished(); }, 20000);
    if (!done)
        throw DatabaseError(QStringLiteral("timed out waiting for the database"));
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// Collects the deliveries of a watched query.
template <class T>
struct Deliveries {
    QList<T> values;
    QList<QString> errors;

    auto onData()
    {
        return [this](const T& value) { values.append(value); };
    }
    auto onError()
    {
        return [this](const DatabaseError& error) { errors.append(error.message()); };
    }
    // Waits until at least n values have arrived.
    bool waitFor(qsizetype n) { return QTest::qWaitFor([&] { return values.size() >= n; }, 20000); }
};

// Lets every notification and re-run caused by the jobs posted so far arrive:
// two rounds of an empty job through the queue, with the events in between.
inline void settle(Database& database)
{
    for (int round = 0; round < 2; ++round) {
        await(database.run([](Connection&) {}));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace vantorel::db::test
