/*
 * Reads and writes rules together with the links that place them in the global list or in a
 * profile's list. Each public method posts a job to the database and returns a future or a Query,
 * so parameters are captured by value to outlive the call. A rule's position is stored on its
 * link, which is why the ordered reads join both tables and reordering updates the link alone. The
 * static functions at the end take a connection instead, so several of them can run as steps of
 * one larger batch.
 */
#include "store/db/RulesDao.h"

#include "store/db/AppSchema.h"
#include "store/db/ColumnCodec.h"
#include "store/db/RowConversions.h"

namespace vantorel::db {

namespace {

// The joined reads depend on both tables, so a watch on them must rerun when either changes. The
// set is built on first use, which keeps it independent of static initialization order across
// source files.
const QSet<QString>& ruleTables()
{
    static const QSet<QString> tables {AppSchema::rulesTable, AppSchema::linksTable};
    return tables;
}

// The inner join leaves out rules without a link and returns a rule once per matching link. The
// trailing space matters, as callers append their WHERE clause directly.
const QString ruleSelect = QStringLiteral(
    "SELECT r.\"id\", r.\"value\", m.\"order\" FROM \"rules\" r "
    "INNER JOIN \"profile_rule_mapping\" m ON m.\"rule_id\" = r.\"id\" ");

// Columns 0 and 1 are the rule row and column 2 is the link's order, matching the select list of
// ruleSelect.
QList<Rule> readRules(Statement& statement)
{
    QList<Rule> out;
    while (statement.step())
        out.append(ruleFromRow(readRuleRow(statement), statement.optionalText(2)));
    return out;
}

SqlValue sceneName(RuleScene scene)
{
    return ColumnCodec::enumeration(scene);
}

// Updates existing links and inserts none, so a rule without a matching link is left unchanged
// without an error.
void writeOrderKey(Connection& connection, const QString& orderKey, qint64 ruleId,
                   const std::optional<LinkTarget>& target)
{
    if (target) {
        connection.execute(QStringLiteral("UPDATE \"profile_rule_mapping\" SET \"order\" = ? "
                                          "WHERE \"rule_id\" = ? AND \"profile_id\" = ? AND \"scene\" = ?"),
                           {orderKey, ruleId, target->profileId, sceneName(target->scene)});
    } else {
        // A global link has NULL in both columns, and in SQL a comparison with = NULL is not true
        // for any row, hence a separate statement with IS NULL.
        connection.execute(QStringLiteral("UPDATE \"profile_rule_mapping\" SET \"order\" = ? "
                                          "WHERE \"rule_id\" = ? AND \"profile_id\" IS NULL AND \"scene\" IS NULL"),
                           {orderKey, ruleId});
    }
}

} // namespace

// Collects the global rules and those added to the profile, minus the ones the profile disables.
// If rules 1 and 2 are global, and profile 7 adds 3 and disables 2, the result is 1 and 3. A
// disabling link also hides a rule that the same profile added.
Query<QList<Rule>> RulesDao::effectiveRules(qint64 profileId) const
{
    return Query<QList<Rule>>(m_database, ruleTables(), [profileId](Connection& connection) {
        // The CASE gives 1 for a global link and NULL for the others, so DESC NULLS LAST puts
        // global links first whatever their order keys are. Within each group "b" comes before
        // "a", and links without a key come last.
        static const QString sql =
            ruleSelect
            + QStringLiteral(
                "WHERE (m.\"profile_id\" IS NULL OR (m.\"profile_id\" = ?1 AND m.\"scene\" = ?2)) "
                "AND m.\"rule_id\" NOT IN (SELECT \"rule_id\" FROM \"profile_rule_mapping\" "
                "WHERE \"profile_id\" = ?1 AND \"scene\" = ?3) "
                // Global links first, then the profile's; equal keys by link key, for a stable list.
                "ORDER BY CASE (m.\"profile_id\" IS NULL) WHEN 1 THEN 1 END DESC NULLS LAST, "
                "m.\"order\" DESC NULLS LAST, m.\"id\" DESC");
        Statement statement = connection.prepare(sql);
        // Bound to ?1, ?2 and ?3 in this order; ?1 appears twice in the text but takes one value.
        statement.bindAll({profileId, sceneName(RuleScene::added), sceneName(RuleScene::disabled)});
        return readRules(statement);
    });
}

std::unique_ptr<QueryWatch> RulesDao::watchEffectiveRules(qint64 profileId, Query<QList<Rule>>::OnData onData,
                                                          Query<QList<Rule>>::OnError onError) const
{
    return effectiveRules(profileId).watch(std::move(onData), std::move(onError));
}

// Without a target this lists the global links; with one, the links of that profile and scene.
// Disabled rules are not filtered out here, unlike in effectiveRules().
Query<QList<Rule>> RulesDao::rules(const std::optional<LinkTarget>& target) const
{
    return Query<QList<Rule>>(m_database, ruleTables(), [target](Connection& connection) {
        static const QString global =
            ruleSelect
            + QStringLiteral("WHERE m.\"profile_id\" IS NULL ORDER BY m.\"order\" DESC NULLS LAST, m.\"id\" DESC");
        static const QString ofProfile =
            ruleSelect
            + QStringLiteral("WHERE m.\"profile_id\" = ? AND m.\"scene\" = ? "
                             "ORDER BY m.\"order\" DESC NULLS LAST, m.\"id\" DESC");
        Statement statement = connection.prepare(target ? ofProfile : global);
        // The global statement has no parameters, so binding happens for a target alone.
        if (target)
            statement.bindAll({target->profileId, sceneName(target->scene)});
        return readRules(statement);
    });
}

std::unique_ptr<QueryWatch> RulesDao::watchRules(const std::optional<LinkTarget>& target,
                                                 Query<QList<Rule>>::OnData onData,
                                                 Query<QList<Rule>>::OnError onError) const
{
    return rules(target).watch(std::move(onData), std::move(onError));
}

// Writes the rule and its link in one transaction. The link's key comes from rule and target, so
// repeating the call with the same pair updates the same two rows instead of adding a second link.
QFuture<qint64> RulesDao::putRuleWithLink(const Rule& rule, const std::optional<LinkTarget>& target) const
{
    return m_database->run([rule, target](Connection& connection) {
        return connection.transaction([&] {
            // A failed write throws and rolls back both. The reported row id is
            // no success test: an upsert that updated reports the previous
            // insert's id, 0 on a fresh connection.
            AppSchema::rules().upsert(connection, ruleToRow(rule).columns());
            ProfileRuleLink link;
            link.ruleId = rule.id;
            // Profile and scene are set together or not at all; a link without both is the global
            // form that writeOrderKey() looks for.
            if (target) {
                link.profileId = target->profileId;
                link.scene = target->scene;
            }
            auto row = profileRuleLinkToCompanion(link);
            // Absent, so an edited rule keeps the key it was moved to; a new link has none.
            row.order = Value<std::optional<QString>>::absent();
            return AppSchema::links().upsertReturningRowId(connection, row.columns());
        });
    });
}

QFuture<qint64> RulesDao::addProfileRule(qint64 profileId, const Rule& rule) const
{
    return putRuleWithLink(rule, LinkTarget {profileId, RuleScene::added});
}

QFuture<void> RulesDao::deleteRulesByIds(QList<qint64> ids) const
{
    return m_database->run([ids = std::move(ids)](Connection& connection) {
        // Nothing to delete, so no transaction is opened.
        if (ids.isEmpty())
            return;
        connection.transaction([&] {
            QList<SqlValue> keys;
            keys.reserve(ids.size());
            for (qint64 id : ids)
                keys.append(SqlValue(id));
            // The keys are bound before the statement that selects from them, on the same
            // connection; this avoids a placeholder per id in the SQL text.
            connection.bindKeys(keys);
            connection.execute(QStringLiteral("DELETE FROM \"rules\" WHERE \"id\" IN (") + Connection::boundKeysSelect()
                               + QLatin1Char(')'));
        });
    });
}

// The future gives the number of links changed, which is 0 when the rule has no link for the
// target.
QFuture<int> RulesDao::updateProfileRuleLinks(const QString& orderKey, qint64 ruleId,
                                              const std::optional<LinkTarget>& target) const
{
    return m_database->run([orderKey, ruleId, target](Connection& connection) {
        writeOrderKey(connection, orderKey, ruleId, target);
        // Read within the same job, before another write on the connection can replace the count.
        return connection.changes();
    });
}

QFuture<void> RulesDao::setOrderKeys(QList<std::pair<qint64, QString>> keys,
                                     const std::optional<LinkTarget>& target) const
{
    return m_database->run([keys = std::move(keys), target](Connection& connection) {
        // One transaction, so a failure part way does not leave a mix of old and new keys. If a
        // rule id is listed twice, its last key stays.
        connection.transaction([&] {
            for (const auto& [ruleId, key] : keys)
                writeOrderKey(connection, key, ruleId, target);
        });
    });
}

// Moves the rule in the profile's added list; its global link, if there is one, keeps its own key.
QFuture<int> RulesDao::reorderProfileRule(qint64 profileId, const QString& orderKey, qint64 ruleId) const
{
    return updateProfileRuleLinks(orderKey, ruleId, LinkTarget {profileId, RuleScene::added});
}

// Hides a rule from effectiveRules() for one profile without touching the rule or its other links.
// The scene is part of the key, so this row can exist beside an added link of the same rule, and
// disabling twice writes the same row.
QFuture<qint64> RulesDao::insertDisabledRuleLink(qint64 profileId, qint64 ruleId) const
{
    return m_database->run([profileId, ruleId](Connection& connection) {
        ProfileRuleLink link;
        link.profileId = profileId;
        link.ruleId = ruleId;
        link.scene = RuleScene::disabled;
        return AppSchema::links().upsert(connection, profileRuleLinkToCompanion(link).columns());
    });
}

// Undoes insertDisabledRuleLink() by rebuilding the same key from the same three fields. The
// result is false when the rule was not disabled for the profile.
QFuture<bool> RulesDao::deleteDisabledRuleLink(qint64 profileId, qint64 ruleId) const
{
    return m_database->run([profileId, ruleId](Connection& connection) {
        ProfileRuleLink link;
        link.profileId = profileId;
        link.ruleId = ruleId;
        link.scene = RuleScene::disabled;
        connection.execute(QStringLiteral("DELETE FROM \"profile_rule_mapping\" WHERE \"id\" = ?"),
                           {profileRuleLinkKey(link)});
        return connection.changes() > 0;
    });
}

QFuture<int> RulesDao::deleteAllRules() const
{
    return m_database->run([](Connection& connection) {
        connection.execute(QStringLiteral("DELETE FROM \"rules\""));
        return connection.changes();
    });
}

QFuture<int> RulesDao::deleteAllLinks() const
{
    return m_database->run([](Connection& connection) {
        connection.execute(QStringLiteral("DELETE FROM \"profile_rule_mapping\""));
        return connection.changes();
    });
}

// Reads the rules without a join, so rules that have no link are included and each appears once.
// The order member stays empty, the sequence is unspecified, and changes to links alone do not
// rerun a watch.
Query<QList<Rule>> RulesDao::allRuleRows() const
{
    return Query<QList<Rule>>(m_database, {AppSchema::rulesTable}, [](Connection& connection) {
        Statement statement = connection.prepare(QStringLiteral("SELECT \"id\", \"value\" FROM \"rules\""));
        QList<Rule> out;
        while (statement.step())
            out.append(ruleFromRow(readRuleRow(statement), std::nullopt));
        return out;
    });
}

Query<QList<ProfileRuleLink>> RulesDao::allLinks() const
{
    return Query<QList<ProfileRuleLink>>(m_database, {AppSchema::linksTable}, [](Connection& connection) {
        // The column list comes from the table definition, because readLinkRow() reads by
        // position. Sorting by rowid gives a repeatable sequence that does not depend on the order
        // keys.
        static const QString sql = QStringLiteral("SELECT %1 FROM \"profile_rule_mapping\" ORDER BY \"rowid\"")
                                       .arg(AppSchema::links().selectColumns());
        Statement statement = connection.prepare(sql);
        QList<ProfileRuleLink> out;
        while (statement.step())
            out.append(linkFromRow(readLinkRow(statement)));
        return out;
    });
}

// Opens no transaction of its own, so a caller that needs all rows or none has to provide one.
void RulesDao::writeRules(Connection& connection, const QList<Rule>& rules)
{
    for (const Rule& rule : rules)
        AppSchema::rules().upsert(connection, ruleToRow(rule).columns());
}

// Here the order column is present even when empty, so a link without a key overwrites a stored
// one with NULL; putRuleWithLink() leaves it alone instead.
void RulesDao::writeLinks(Connection& connection, const QList<ProfileRuleLink>& links)
{
    for (const ProfileRuleLink& link : links)
        AppSchema::links().upsert(connection, profileRuleLinkToCompanion(link).columns());
}

// Keeps the listed ids and deletes the rest. With an empty list NOT IN holds for every row, so the
// table is emptied.
void RulesDao::deleteRulesExcept(Connection& connection, const QList<Rule>& rules)
{
    QList<SqlValue> ids;
    ids.reserve(rules.size());
    for (const Rule& rule : rules)
        ids.append(SqlValue(rule.id));
    connection.bindKeys(ids);
    connection.execute(QStringLiteral("DELETE FROM \"rules\" WHERE \"id\" NOT IN (") + Connection::boundKeysSelect()
                       + QLatin1Char(')'));
}

// Compares by computed link key, so two links that differ just in order count as the same one. An
// empty list removes every link.
void RulesDao::deleteLinksExcept(Connection& connection, const QList<ProfileRuleLink>& links)
{
    QList<SqlValue> keys;
    keys.reserve(links.size());
    for (const ProfileRuleLink& link : links)
        keys.append(SqlValue(profileRuleLinkKey(link)));
    connection.bindKeys(keys);
    connection.execute(QStringLiteral("DELETE FROM \"profile_rule_mapping\" WHERE \"id\" NOT IN (")
                       + Connection::boundKeysSelect() + QLatin1Char(')'));
}

} // namespace vantorel::db
