#pragma once

#include "DbTestSupport.h"
#include "TempHome.h"

#include "store/db/AppDatabase.h"

#include <QStringList>

namespace vantorel::db::test {

// An app database in the test's home folder, with small record makers and raw
// SQL access for checking what was stored.
class AppDbFixture : public vantorel::test::TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        reopen();
    }
    void TearDown() override
    {
        m_db.reset();
        TempHome::TearDown();
    }

    QString dbFile() const { return AppDatabase::databaseFilePath(home()); }
    AppDatabase& db() { return *m_db; }
    // A new instance on the same file: a fresh connection, as after a restart.
    void reopen()
    {
        m_db.reset();
        m_db = std::make_unique<AppDatabase>(dbFile());
    }

    // Rows of a raw query, columns joined by "|", NULL as "null".
    QStringList sql(const QString& query, QList<SqlValue> parameters = {})
    {
        return await(m_db->database().run([query, parameters](Connection& c) {
            QStringList rows;
            Statement s = c.prepare(query);
            s.bindAll(parameters);
            while (s.step()) {
                QStringList cells;
                for (int i = 0; i < s.columnCount(); ++i)
                    cells << s.value(i).toString();
                rows << cells.join(QLatin1Char('|'));
            }
            return rows;
        }));
    }

    static Profile profile(qint64 id, const QString& label, std::optional<qint64> order = std::nullopt)
    {
        Profile p;
        p.id = id;
        p.label = label;
        p.url = QStringLiteral("https://example.test/sub/") + QString::number(id);
        p.order = order;
        return p;
    }
    static Rule rule(qint64 id, const QString& value, std::optional<QString> order = std::nullopt)
    {
        Rule r;
        r.id = id;
        r.value = value;
        r.order = std::move(order);
        return r;
    }
    static Script script(qint64 id, const QString& label, qint64 seconds = 1700000000)
    {
        Script s;
        s.id = id;
        s.label = label;
        s.lastUpdateTime = DateTime::fromMicrosecondsSinceEpoch(seconds * 1000000);
        return s;
    }
    static QList<qint64> ids(const QList<Profile>& list)
    {
        QList<qint64> out;
        for (const auto& p : list)
            out << p.id;
        return out;
    }
    static QList<qint64> ids(const QList<Rule>& list)
    {
        QList<qint64> out;
        for (const auto& r : list)
            out << r.id;
        return out;
    }

private:
    std::unique_ptr<AppDatabase> m_db;
};

} // namespace vantorel::db::test
