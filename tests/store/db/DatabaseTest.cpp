/*
 * Checks a database wrapper that runs posted jobs on a worker thread and hands results or errors
 * back through futures. The fixture opens a SQLite file with three small tables in a temporary
 * home; tests post lambdas that receive the Connection and wait with await(), which keeps the
 * event loop turning. Watched queries deliver into a Deliveries object through that loop, so a
 * test expecting silence calls settle() before counting. Deliveries objects are declared before
 * their watches: the callbacks point into them, and locals are destroyed in reverse order.
 */
#include "DbTestSupport.h"
#include "TempHome.h"

#include "store/db/AppSchema.h"
#include "store/db/Database.h"
#include "store/db/Query.h"

#include <QFile>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

using namespace vantorel::db;
using vantorel::db::test::await;
using vantorel::db::test::Deliveries;
using vantorel::db::test::settle;

namespace {

class DatabaseTest : public vantorel::test::TempHome {
protected:
    std::unique_ptr<Database> open(Connection::Mode mode = Connection::Mode::ReadWrite)
    {
        Database::Options options;
        options.path = path(QStringLiteral("db/test.sqlite"));
        options.mode = mode;
        // IF NOT EXISTS lets this script run on a file that already has the tables, so opening the
        // same path twice does not fail.
        options.onOpen = [](Connection& c) {
            c.executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS a (id INTEGER PRIMARY KEY, v TEXT NOT NULL);"
                                           "CREATE TABLE IF NOT EXISTS b (id INTEGER PRIMARY KEY, v TEXT NOT NULL);"
                                           "CREATE TABLE IF NOT EXISTS c (id INTEGER PRIMARY KEY, a_id INTEGER);"));
        };
        // Makes a delete from a count as a change of c as well, as a foreign key cascade would
        // need. The schema itself declares no such link, so a watch on c learns of it through this
        // entry.
        options.deleteAlsoTouches = {{QStringLiteral("a"), {QStringLiteral("c")}}};
        return std::make_unique<Database>(options);
    }

    // The table name goes into the SQL text because SQLite cannot bind identifiers, so pass fixed
    // names here. It also serves as the set of tables whose changes re-run the query when watched.
    // The lambda holds its own copy since it runs later, on another thread.
    static Query<QStringList> valuesOf(Database* db, const QString& table)
    {
        return Query<QStringList>(db, {table}, [table](Connection& c) {
            QStringList out;
            Statement s = c.prepare(QStringLiteral("SELECT v FROM %1 ORDER BY id").arg(table));
            while (s.step())
                out << s.text(0);
            return out;
        });
    }
};

TEST_F(DatabaseTest, JobsRunInPostedOrderOnOneWorkerThread)
{
    auto db = open();
    QList<QFuture<qint64>> futures;
    // The futures are collected before the first wait, so the jobs can queue up behind one
    // another. Job i inserts id i + 1, and since id is an alias of the rowid, lastInsertRowId()
    // gives that number back: job 0 yields 1, job 49 yields 50.
    for (int i = 0; i < 50; ++i) {
        futures << db->run([i](Connection& c) {
            c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (?, ?)"), {i + 1, QString::number(i)});
            return c.lastInsertRowId();
        });
    }
    // The pointer is compared and not dereferenced, so it does not matter which thread reads it.
    auto thread = db->run([](Connection&) { return QThread::currentThread(); });
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(await(futures[i]), i + 1);
    EXPECT_NE(await(thread), QThread::currentThread());
    EXPECT_EQ(await(valuesOf(db.get(), QStringLiteral("a")).get()).size(), 50);
}

// Holds the database by reference across two suspensions, so the caller must keep it alive until
// the task ends.
QCoro::Task<std::pair<qint64, bool>> insertAndCheckThread(Database& db)
{
    const qint64 id = co_await db.run([](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO a (v) VALUES ('co')"));
        return c.lastInsertRowId();
    });
    bool failed = false;
    try {
        // The first insert into the fresh table got id 1, so this one breaks the primary key. The
        // exception has to come out of co_await for the catch to see it.
        co_await db.run([](Connection& c) { c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (?, 'again')"), {1}); });
    } catch (const DatabaseError&) {
        failed = true;
    }
    // Evaluated after the second co_await, so it covers resuming from a failed job: the coroutine
    // must be back on the application's thread.
    co_return {id, failed && QThread::currentThread() == QCoreApplication::instance()->thread()};
}

TEST_F(DatabaseTest, CoroutinesAwaitResultsAndErrorsOnTheirOwnThread)
{
    auto db = open();
    std::optional<std::pair<qint64, bool>> result;
    auto task = insertAndCheckThread(*db).then([&](std::pair<qint64, bool> r) { result = r; });
    // The wait runs the event loop, which the suspended coroutine needs in order to resume here;
    // blocking on a future would keep it from finishing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    EXPECT_EQ(result->first, 1);
    EXPECT_TRUE(result->second);
}

TEST_F(DatabaseTest, ErrorsReachTheCallerAndLaterJobsStillRun)
{
    auto db = open();
    // NULL breaks the NOT NULL rule of v, an error raised while the statement runs. The misspelt
    // keyword below fails earlier, when SQLite parses the text.
    auto bad = db->run([](Connection& c) { c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (1, NULL)")); });
    EXPECT_THROW(await(bad), DatabaseError);
    auto syntax = db->run([](Connection& c) { c.execute(QStringLiteral("SELEKT 1")); });
    try {
        await(syntax);
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("syntax error"))) << e.message().toStdString();
    }
    // A fresh SQLite file has user version 0. Getting it after two failed jobs shows that the
    // connection is still usable.
    EXPECT_EQ(await(db->run([](Connection& c) { return c.userVersion(); })), 0);
}

TEST_F(DatabaseTest, OpeningFailureFailsEveryQueryWithTheSameError)
{
    QFile file(path(QStringLiteral("db/test.sqlite")));
    // QFile does not create missing directories, so the folder must exist before the file is
    // opened.
    QDir().mkpath(path(QStringLiteral("db")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x')); // not a database
    file.close();
    // Opening does not throw here even though the file is unusable; the error arrives through the
    // futures of the jobs below.
    auto db = open();
    QString first;
    QString second;
    try {
        await(db->run([](Connection&) {}));
    } catch (const DatabaseError& e) {
        first = e.message();
    }
    try {
        await(db->run([](Connection&) { return 1; }));
    } catch (const DatabaseError& e) {
        second = e.message();
    }
    // Without this check two jobs that wrongly succeeded would pass, as both strings would be
    // empty and therefore equal.
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(first, second);
}

TEST_F(DatabaseTest, TransactionCommitsTogetherOrNotAtAll)
{
    auto db = open();
    // The nested transaction ends well, then the second id 1 in a throws out of the outer one. The
    // row in b must vanish too, so a nested success is final only once the outermost transaction
    // commits.
    auto failing = db->run([](Connection& c) {
        c.transaction([&] {
            c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (1, 'x')"));
            c.transaction([&] { c.execute(QStringLiteral("INSERT INTO b (id, v) VALUES (1, 'y')")); });
            c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (1, 'duplicate')"));
        });
    });
    EXPECT_THROW(await(failing), DatabaseError);
    EXPECT_TRUE(await(valuesOf(db.get(), QStringLiteral("a")).get()).isEmpty());
    EXPECT_TRUE(await(valuesOf(db.get(), QStringLiteral("b")).get()).isEmpty());

    await(db->run([](Connection& c) {
        c.transaction([&] {
            c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (1, 'x')"));
            // A failing nested part rolls back alone when caught.
            try {
                // The second insert repeats id 1 and undoes the first one in b. The catch sits
                // inside the outer transaction, so that one ends normally and keeps the row in a.
                c.transaction([&] {
                    c.execute(QStringLiteral("INSERT INTO b (id, v) VALUES (1, 'y')"));
                    c.execute(QStringLiteral("INSERT INTO b (id, v) VALUES (1, 'y')"));
                });
            } catch (const DatabaseError&) {
            }
        });
    }));
    EXPECT_EQ(await(valuesOf(db.get(), QStringLiteral("a")).get()), QStringList {QStringLiteral("x")});
    EXPECT_TRUE(await(valuesOf(db.get(), QStringLiteral("b")).get()).isEmpty());
}

TEST_F(DatabaseTest, WatchDeliversNowAndAfterCommittedWritesToItsTables)
{
    auto db = open();
    Deliveries<QStringList> seen;
    auto watch = valuesOf(db.get(), QStringLiteral("a")).watch(seen.onData(), seen.onError());
    // The first delivery comes without a write and shows the current content, here an empty table.
    ASSERT_TRUE(seen.waitFor(1));
    EXPECT_TRUE(seen.values[0].isEmpty());

    await(db->run([](Connection& c) { c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (1, 'one')")); }));
    ASSERT_TRUE(seen.waitFor(2));
    EXPECT_EQ(seen.values.last(), QStringList {QStringLiteral("one")});

    // Writes to another table, and a failed transaction, deliver nothing.
    await(db->run([](Connection& c) { c.execute(QStringLiteral("INSERT INTO b (id, v) VALUES (1, 'b')")); }));
    EXPECT_THROW(await(db->run([](Connection& c) {
                     c.transaction([&] {
                         c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (2, 'two')"));
                         c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (2, 'two')"));
                     });
                 })),
                 DatabaseError);
    // A missing delivery cannot be waited for, so settle() gives a wrong one time to arrive before
    // the count is checked.
    settle(*db);
    EXPECT_EQ(seen.values.size(), 2);

    // A burst of writes ends with a delivery of the final state.
    for (int i = 10; i < 30; ++i)
        db->run([i](Connection& c) {
            c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (?, ?)"), {i, QString::number(i)});
        });
    settle(*db);
    // The number of deliveries for a burst is left open, so the test waits for the final content:
    // row 1 plus ids 10 to 29 make 21. The rolled back id 2 is not among them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.values.last().size() == 21; }, 20000));

    // Destroying the watch ends the deliveries.
    const qsizetype before = seen.values.size();
    watch.reset();
    await(db->run([](Connection& c) { c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (99, 'late')")); }));
    settle(*db);
    EXPECT_EQ(seen.values.size(), before);
    EXPECT_TRUE(seen.errors.isEmpty());
}

TEST_F(DatabaseTest, DeleteCountsAsAChangeOfTheTablesNamedForIt)
{
    auto db = open();
    await(db->run([](Connection& c) { c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (1, 'one')")); }));
    Deliveries<QStringList> seen;
    // The query returns a constant and reads no table, so a second delivery can come only from a
    // notification for c. It also shows that an unchanged result is still delivered.
    auto watch = Query<QStringList>(db.get(), {QStringLiteral("c")}, [](Connection&) { return QStringList {}; })
                     .watch(seen.onData());
    ASSERT_TRUE(seen.waitFor(1));
    // Unconditional delete (SQLite's truncate path) included.
    await(db->run([](Connection& c) { c.execute(QStringLiteral("DELETE FROM a")); }));
    ASSERT_TRUE(seen.waitFor(2));
    // The extra table is tied to deletes, so an update of a must leave the count at two.
    await(db->run([](Connection& c) { c.execute(QStringLiteral("UPDATE a SET v = 'x'")); }));
    settle(*db);
    EXPECT_EQ(seen.values.size(), 2);
}

TEST_F(DatabaseTest, WatchReportsQueryErrors)
{
    auto db = open();
    Deliveries<int> seen;
    // The lambda needs its explicit return type to match Query<int>. The statement names a table
    // that does not exist and throws, so the return is not reached and no value is delivered.
    auto watch = Query<int>(db.get(), {QStringLiteral("a")}, [](Connection& c) -> int {
                     c.execute(QStringLiteral("SELECT nothing FROM nowhere"));
                     return 0;
                 }).watch(seen.onData(), seen.onError());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.errors.isEmpty(); }, 20000));
    EXPECT_TRUE(seen.values.isEmpty());
}

TEST_F(DatabaseTest, BoundKeysCarryAnyTextAndManyValues)
{
    auto db = open();
    const QString hostile = QStringLiteral("1) OR 1=1; DROP TABLE a; --");
    const auto remaining = await(db->run([&](Connection& c) {
        // One transaction around the inserts saves 40000 separate commits.
        c.transaction([&] {
            for (int i = 1; i <= 40000; ++i)
                c.execute(QStringLiteral("INSERT INTO b (id, v) VALUES (?, ?)"), {i, QString::number(i)});
        });
        QList<SqlValue> keep;
        for (int i = 1; i <= 35000; ++i)
            keep << SqlValue(QString::number(i));
        // Pasted into the statement, this text would close the list and add OR 1=1, deleting the
        // whole table. As a bound key it is just a value that no row holds.
        keep << SqlValue(hostile);
        // The keys must be in place before the statement using boundKeysSelect() runs. There are
        // 35001 of them, more than SQLite's default limit of 32766 parameters in one statement.
        c.bindKeys(keep);
        c.execute(QStringLiteral("DELETE FROM b WHERE v NOT IN (") + Connection::boundKeysSelect()
                  + QLatin1Char(')'));
        Statement s = c.prepare(QStringLiteral("SELECT count(*) FROM b"));
        s.step();
        return s.integer(0);
    }));
    // Rows 35001 to 40000 match no key and go: 40000 - 5000 = 35000.
    EXPECT_EQ(remaining, 35000);
}

TEST_F(DatabaseTest, CloseLetsEarlierJobsFinishAndFailsLaterOnes)
{
    auto db = open();
    auto write = db->run([](Connection& c) { c.execute(QStringLiteral("INSERT INTO a (id, v) VALUES (1, 'one')")); });
    // Not awaited before the next run(), so the three calls are posted back to back: the write
    // ahead of the close must finish, and the job behind it must fail instead of hanging.
    auto closed = db->close();
    auto late = db->run([](Connection&) { return 1; });
    await(write);
    await(closed);
    EXPECT_THROW(await(late), DatabaseError);
}

} // namespace
