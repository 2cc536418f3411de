#pragma once

#include "store/db/SqlValue.h"
#include "store/db/Statement.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace vantorel::db {

// One SQLite connection. It lives on the database's worker thread and is used
// only there. It notes which tables each successful write touched and hands
// them out once they are committed, which drives the watched queries.
class Connection final {
public:
    enum class Mode {
        ReadWrite, // created when missing
        ReadOnly,  // outside input: defensive settings, nothing may change it
    };

    // Opens the file; throws DatabaseError when that fails.
    Connection(const QString& path, Mode mode);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Mode mode() const { return m_mode; }

    // A write that deletes rows of `table` also counts as a write to `others`.
    void setDeleteAlsoTouches(QHash<QString, QStringList> map) { m_deleteAlsoTouches = std::move(map); }

    Statement prepare(const QString& sql);
    // Runs one statement to its end.
    void execute(const QString& sql, const QList<SqlValue>& parameters = {});
    // Runs a script of statements without parameters (schema creation).
    void executeScript(const QString& sql);

    qint64 lastInsertRowId() const;
    int changes() const;
    int userVersion();

    // Fills the temporary key table, read as (SELECT "v" FROM temp."bound_keys"),
    // so a list of any length is bound value by value and never becomes SQL text.
    void bindKeys(const QList<SqlValue>& keys);
    static QString boundKeysSelect() { return QStringLiteral("SELECT \"v\" FROM temp.\"bound_keys\""); }

    // Runs f inside a transaction (a savepoint when nested): its writes commit
    // together, or an exception rolls them all back and propagates.
    template <class F>
    auto transaction(F&& f) -> std::invoke_result_t<F>
    {
        begin();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
                f();
                commit();
            } else {
                auto result = f();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    // The tables whose writes have committed since the last call.
    QSet<QString> takeCommittedWrites();

    // Internal: used by Statement.
    [[noreturn]] void fail(int rc, const char* context);
    void recordWrites(const QSet<QString>& tables);
    void release(sqlite3_stmt* statement);

private:
    struct Cached {
        sqlite3_stmt* statement = nullptr;
        QSet<QString> writes;
        bool inUse = false;
    };

    static int authorize(void* self, int action, const char* a, const char* b, const char* database,
                         const char* trigger);
    void begin();
    void commit();
    void rollback();
    void configureReadOnly();

    sqlite3* m_db = nullptr;
    Mode m_mode;
    QHash<QString, Cached> m_cache;
    QHash<sqlite3_stmt*, QString> m_cacheKeys;
    QHash<QString, QStringList> m_deleteAlsoTouches;
    QSet<QString>* m_capture = nullptr;
    QSet<QString> m_pending;
    QSet<QString> m_committed;
    int m_depth = 0;
    bool m_keyTableReady = false;
};

} // namespace vantorel::db
