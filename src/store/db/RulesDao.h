#pragma once

#include "model/profile/ProfileRuleLink.h"
#include "model/profile/Rule.h"
#include "store/db/Database.h"
#include "store/db/Query.h"

#include <QFuture>
#include <QList>

#include <optional>

namespace vantorel::db {

// A profile and the role a rule is linked to it in; none means a global rule.
struct LinkTarget final {
    qint64 profileId = 0;
    RuleScene scene = RuleScene::added;

    friend bool operator==(const LinkTarget&, const LinkTarget&) = default;
};

// Queries of "rules" and "profile_rule_mapping". Every read joins the links to
// existing rules, so links left behind by a deleted rule are never seen. Lists
// run in descending order key, links without a key last.
class RulesDao final {
public:
    explicit RulesDao(Database& database) : m_database(&database) {}

    // The rules that apply to a profile: the global ones, then the profile's
    // added ones, without the global rules switched off for it.
    Query<QList<Rule>> effectiveRules(qint64 profileId) const;
    [[nodiscard]] std::unique_ptr<QueryWatch> watchEffectiveRules(qint64 profileId, Query<QList<Rule>>::OnData onData,
                                                                  Query<QList<Rule>>::OnError onError = {}) const;
    // The global rules (no target), or the rules linked to a profile in a scene.
    Query<QList<Rule>> rules(const std::optional<LinkTarget>& target = std::nullopt) const;
    [[nodiscard]] std::unique_ptr<QueryWatch> watchRules(const std::optional<LinkTarget>& target,
                                                         Query<QList<Rule>>::OnData onData,
                                                         Query<QList<Rule>>::OnError onError = {}) const;

    // One transaction: the rule row, then its link. An existing link keeps its
    // order key. Gives the link's row id.
    QFuture<qint64> putRuleWithLink(const Rule& rule, const std::optional<LinkTarget>& target = std::nullopt) const;
    QFuture<qint64> addProfileRule(qint64 profileId, const Rule& rule) const;
    // The links of deleted rules stay; reads drop them.
    QFuture<void> deleteRulesByIds(QList<qint64> ids) const;
    // Sets the order key of the rule's link to the target (or its global link).
    QFuture<int> updateProfileRuleLinks(const QString& orderKey, qint64 ruleId,
                                        const std::optional<LinkTarget>& target = std::nullopt) const;
    QFuture<int> reorderProfileRule(qint64 profileId, const QString& orderKey, qint64 ruleId) const;
    // Several links' keys (rule id, key) in one transaction: all or none.
    QFuture<void> setOrderKeys(QList<std::pair<qint64, QString>> keys,
                               const std::optional<LinkTarget>& target = std::nullopt) const;
    QFuture<qint64> insertDisabledRuleLink(qint64 profileId, qint64 ruleId) const;
    // True when a link was deleted.
    QFuture<bool> deleteDisabledRuleLink(qint64 profileId, qint64 ruleId) const;
    QFuture<int> deleteAllRules() const;
    QFuture<int> deleteAllLinks() const;

    // Plain rows, as a backup is read: every rule (id and value, no order) and every link.
    Query<QList<Rule>> allRuleRows() const;
    Query<QList<ProfileRuleLink>> allLinks() const;

    static void writeRules(Connection& connection, const QList<Rule>& rules);
    static void writeLinks(Connection& connection, const QList<ProfileRuleLink>& links);
    static void deleteRulesExcept(Connection& connection, const QList<Rule>& rules);
    static void deleteLinksExcept(Connection& connection, const QList<ProfileRuleLink>& links);

private:
    Database* m_database;
};

} // namespace vantorel::db
