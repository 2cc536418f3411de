#pragma once

#include "store/db/Database.h"

#include <QCoreApplication>
#include <QTest>

namespace vantorel::test {

// Reads queued behind the watched runs of the writes posted so far: once they
// are answered, those runs have delivered what the providers show. A run is
// posted when its change notice arrives, so a few rounds cover a run started
// by the previous one.
inline bool waitForWatchedRuns(db::Database& database, int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        QFuture<void> read = database.read([](db::Connection&) {});
        if (!QTest::qWaitFor([&] { return read.isFinished(); }, 10000))
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

} // namespace vantorel::test
