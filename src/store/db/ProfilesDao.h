#pragma once

#include "model/profile/Profile.h"
#include "store/db/Database.h"
#include "store/db/ProfilesCompanion.h"
#include "store/db/Query.h"

#include <QFuture>
#include <QList>

#include <memory>

namespace vantorel::db {

// Queries of "profiles". The display order is `order` ascending with empty
// positions last, then `id` ascending.
class ProfilesDao final {
public:
    explicit ProfilesDao(Database& database) : m_database(&database) {}

    Query<QList<Profile>> selectProfilesOrdered() const;
    [[nodiscard]] std::unique_ptr<QueryWatch> watchProfiles(Query<QList<Profile>>::OnData onData,
                                                            Query<QList<Profile>>::OnError onError = {}) const;

    // Inserts the row or sets all thirteen columns of the row with the same id.
    QFuture<qint64> upsertProfile(const Profile& profile) const;
    // One batch, one upsert per row in list order.
    QFuture<void> upsertProfileRows(QList<ProfilesCompanion> rows) const;
    // One batch: each profile written with its position as `order`, then every
    // other row deleted. An empty list empties the table.
    QFuture<void> replaceAllProfiles(QList<Profile> profiles) const;
    QFuture<int> deleteProfileRow(qint64 id) const;
    QFuture<int> deleteAllProfiles() const;

    // The steps on the worker's connection, shared with the restore batch.
    static QList<Profile> readOrdered(Connection& connection);
    static void writeAll(Connection& connection, const QList<Profile>& profiles, bool renumber);
    static void deleteAllExcept(Connection& connection, const QList<Profile>& profiles);

private:
    Database* m_database;
};

} // namespace vantorel::db
