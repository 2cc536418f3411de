/*
 * Turns a drag in a rules list into a reordered list plus the order keys that have to change, then
 * saves those keys. moveRule drives it: it takes the provider's current list, reorders it with
 * rulesAfterMove, gets keys for the new arrangement from orderKeysAfterMove, shows the list
 * carrying them and only then writes to the database. The other functions work on copies and touch
 * neither provider nor database. Lists run from the highest key to the lowest, so the bound above
 * a row is the larger one.
 */
#include "store/RuleMoves.h"

#include "store/ProviderContainer.h"
#include "store/db/AppDatabase.h"
#include "store/db/OrderKeyGenerator.h"
#include "store/db/RowConversions.h"
#include "store/db/RulesDao.h"

#include <QCoroFuture>
#include <QHash>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

QString keyBetween(const std::optional<QString>& below, const std::optional<QString>& above)
{
    const std::optional<QString> key = db::OrderKeyGenerator().keyBetween(below, above);
    if (!key) {
        const QString text = u"Second order key must be greater than the first: "_s % below.value_or(u"null"_s)
            % u", "_s % above.value_or(u"null"_s);
        throw RuleOrderError(text.toStdString());
    }
    return *key;
}

} // namespace

QList<Rule> rulesAfterMove(QList<Rule> rules, qsizetype from, qsizetype to)
{
    if (from < 0 || from >= rules.size())
        return rules;
    // A drop position may equal the size, meaning after the last row. Taking the row out shifts
    // later rows up by one: in [A, B, C], from 0 to 2 gives target 1 and [B, A, C]. Dropping at
    // from or from + 1 leaves the order unchanged.
    to = std::clamp<qsizetype>(to, 0, rules.size());
    const qsizetype target = from < to ? to - 1 : to;
    Rule rule = rules.takeAt(from);
    rules.insert(target, std::move(rule));
    return rules;
}

QList<RuleOrderKey> orderKeysAfterMove(const QList<Rule>& shown, qsizetype moved)
{
    if (moved < 0 || moved >= shown.size())
        return {};
    // Everything down to the moved rule or the last keyed rule must carry a
    // key; below that only keyless rules remain, already in stored order.
    qsizetype end = moved;
    for (qsizetype i = shown.size() - 1; i > end; --i) {
        if (shown.at(i).order) {
            end = i;
            break;
        }
    }

    // Keys that can stay: strictly descending from the top, the moved rule's never.
    QList<bool> kept(end + 1, false);
    // Keys are kept greedily from the top. If the unmoved rows carry 5, 9 and 3, then 5 stays, 9
    // is not below 5 and gets replaced, and 3 stays. Duplicate and invalid keys are replaced too,
    // so the kept ones can serve as bounds for keyBetween.
    std::optional<QString> last;
    for (qsizetype i = 0; i <= end; ++i) {
        const std::optional<QString>& key = shown.at(i).order;
        if (i == moved || !key || !db::OrderKeyGenerator::isValidKey(*key) || (last && *key >= *last))
            continue;
        kept[i] = true;
        last = key;
    }

    QList<RuleOrderKey> result;
    std::optional<QString> above;
    for (qsizetype i = 0; i <= end; ++i) {
        if (kept.at(i)) {
            above = shown.at(i).order;
            continue;
        }
        // The nearest kept key further down is the lower bound; rows skipped on the way get their
        // own keys later. Without one the range is open below.
        std::optional<QString> below;
        for (qsizetype j = i + 1; j <= end; ++j) {
            if (kept.at(j)) {
                below = shown.at(j).order;
                break;
            }
        }
        const QString key = keyBetween(below, above);
        result.append({ shown.at(i).id, key });
        // The new key caps the next row, so adjacent rows without kept keys get descending keys
        // rather than the same one twice.
        above = key;
    }
    return result;
}

QList<Rule> withOrderKeys(QList<Rule> rules, const QList<RuleOrderKey>& keys)
{
    QHash<qint64, QString> byId;
    for (const RuleOrderKey& key : keys)
        byId.insert(key.ruleId, key.key);
    for (Rule& rule : rules) {
        const auto it = byId.constFind(rule.id);
        if (it != byId.constEnd())
            rule.order = *it;
    }
    return rules;
}

QList<Rule> withRuleInStoredOrder(QList<Rule> rules, const Rule& rule, std::optional<qint64> profileId)
{
    const auto same = std::find_if(rules.begin(), rules.end(), [&](const Rule& r) { return r.id == rule.id; });
    if (same != rules.end()) {
        *same = rule;
        return rules;
    }
    const auto linkKey = [&profileId](const Rule& r) {
        ProfileRuleLink link;
        link.ruleId = r.id;
        if (profileId) {
            link.profileId = *profileId;
            link.scene = RuleScene::added;
        }
        return db::profileRuleLinkKey(link);
    };
    const QString key = linkKey(rule);
    // Tells whether the new rule belongs above other. Equal orders, including two missing ones,
    // are decided by the link key. If no row qualifies, the search ends at end() and the rule is
    // appended.
    const auto comesBefore = [&](const Rule& other) {
        if (rule.order != other.order) {
            if (!other.order)
                return true;
            return rule.order && *rule.order > *other.order;
        }
        return key > linkKey(other);
    };
    rules.insert(std::find_if(rules.begin(), rules.end(), comesBefore) - rules.begin(), rule);
    return rules;
}

QCoro::Task<> moveRule(ProviderContainer& container, std::optional<qint64> profileId, qsizetype from, qsizetype to)
{
    auto& rules = profileId ? container.profileAddedRulesProvider(*profileId) : container.globalRulesProvider;
    // A list that has not loaded counts as empty, so the range check below ends the move.
    const QList<Rule> before = rules.value().valueOr({});
    if (from < 0 || from >= before.size())
        co_return;
    const qint64 movedId = before.at(from).id;
    const QList<Rule> after = rulesAfterMove(before, from, to);
    if (after == before)
        co_return;
    const qsizetype moved
        = std::find_if(after.begin(), after.end(), [movedId](const Rule& r) { return r.id == movedId; }) - after.begin();
    // Computed before anything is shown: a failure leaves the list as it was.
    const QList<RuleOrderKey> keys = orderKeysAfterMove(after, moved);
    rules.set(RulesValue::loaded(withOrderKeys(after, keys)));
    db::AppDatabase* database = container.database();
    if (!database)
        co_return;
    QList<std::pair<qint64, QString>> rows;
    for (const RuleOrderKey& key : keys)
        rows.append({ key.ruleId, key.key });
    std::optional<db::LinkTarget> target;
    if (profileId)
        target = db::LinkTarget { *profileId, RuleScene::added };
    try {
        QFuture<void> writing = database->rulesDao().setOrderKeys(std::move(rows), target);
        co_await writing;
    } catch (...) {
        // Looked up again because a per-profile member can be released during the wait, which
        // would leave the earlier reference dangling.
        auto& current = profileId ? container.profileAddedRulesProvider(*profileId) : container.globalRulesProvider;
        current.set(RulesValue::loaded(before));
        throw;
    }
}

} // namespace vantorel
