/*
 * Reads and writes the profile rows through jobs posted to the database, so callers get futures or
 * a watch instead of waiting. The static helpers take an open connection and start no transaction
 * themselves; the methods that write several rows wrap them in one. Deletions report how many rows
 * they removed.
 */
#include "store/db/ProfilesDao.h"

#include "store/db/AppSchema.h"
#include "store/db/RowConversions.h"

namespace vantorel::db {

QList<Profile> ProfilesDao::readOrdered(Connection& connection)
{
    // The id breaks ties between equal or missing positions, which keeps the list order stable
    // from one read to the next.
    static const QString sql = QStringLiteral("SELECT %1 FROM \"profiles\" ORDER BY \"order\" ASC NULLS LAST, \"id\" ASC")
                                   .arg(AppSchema::profiles().selectColumns());
    QList<Profile> out;
    Statement statement = connection.prepare(sql);
    while (statement.step())
        out.append(profileFromRow(readProfileRow(statement)));
    return out;
}

void ProfilesDao::writeAll(Connection& connection, const QList<Profile>& profiles, bool renumber)
{
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        // Renumbering replaces the stored positions with the list index, so three profiles get 0,
        // 1 and 2; otherwise the profile is converted as it stands.
        const auto row = renumber ? toProfileRow(profiles[i], std::optional<qint64>(i)) : toProfileRow(profiles[i]);
        AppSchema::profiles().upsert(connection, row.columns());
    }
}

void ProfilesDao::deleteAllExcept(Connection& connection, const QList<Profile>& profiles)
{
    QList<SqlValue> ids;
    ids.reserve(profiles.size());
    for (const Profile& profile : profiles)
        ids.append(SqlValue(profile.id));
    // The keys must be bound before the DELETE, which reads them from the temporary table. With an
    // empty list, NOT IN holds for every row and the table is emptied.
    connection.bindKeys(ids);
    connection.execute(QStringLiteral("DELETE FROM \"profiles\" WHERE \"id\" NOT IN (") + Connection::boundKeysSelect()
                       + QLatin1Char(')'));
}

Query<QList<Profile>> ProfilesDao::selectProfilesOrdered() const
{
    return Query<QList<Profile>>(m_database, {AppSchema::profilesTable}, &ProfilesDao::readOrdered);
}

std::unique_ptr<QueryWatch> ProfilesDao::watchProfiles(Query<QList<Profile>>::OnData onData,
                                                       Query<QList<Profile>>::OnError onError) const
{
    return selectProfilesOrdered().watch(std::move(onData), std::move(onError));
}

QFuture<qint64> ProfilesDao::upsertProfile(const Profile& profile) const
{
    // The row is built before posting, so the job owns its data and does not depend on the
    // caller's profile.
    return m_database->run([row = toProfileRow(profile)](Connection& connection) {
        return AppSchema::profiles().upsert(connection, row.columns());
    });
}

QFuture<void> ProfilesDao::upsertProfileRows(QList<ProfilesCompanion> rows) const
{
    return m_database->run([rows = std::move(rows)](Connection& connection) {
        // One transaction for the whole list: if one row fails, the rows written before it are
        // rolled back too.
        connection.transaction([&] {
            for (const ProfilesCompanion& row : rows)
                AppSchema::profiles().upsert(connection, row.columns());
        });
    });
}

QFuture<void> ProfilesDao::replaceAllProfiles(QList<Profile> profiles) const
{
    return m_database->run([profiles = std::move(profiles)](Connection& connection) {
        connection.transaction([&] {
            // Listed profiles are upserted and only the others deleted. Sharing a transaction,
            // both steps commit together, so watchers never see a half-replaced list.
            writeAll(connection, profiles, true);
            deleteAllExcept(connection, profiles);
        });
    });
}

QFuture<int> ProfilesDao::deleteProfileRow(qint64 id) const
{
    return m_database->run([id](Connection& connection) {
        connection.execute(QStringLiteral("DELETE FROM \"profiles\" WHERE \"id\" = ?"), {id});
        // Read in the same job as the DELETE, so no other job's statement can change the count in
        // between.
        return connection.changes();
    });
}

QFuture<int> ProfilesDao::deleteAllProfiles() const
{
    return m_database->run([](Connection& connection) {
        connection.execute(QStringLiteral("DELETE FROM \"profiles\""));
        return connection.changes();
    });
}

} // namespace vantorel::db
