/*
 * Carries a row that ties a rule to a profile, or to no profile when profileId is empty, which
 * makes the link global.
 */
#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel::db {

// One row of "profile_rule_mapping"; id is the link key.
struct RawProfileRuleLink final {
    QString id;
    std::optional<qint64> profileId;
    qint64 ruleId = 0;
    std::optional<RuleScene> scene;
    // A text sort key, not a number; the rule queries sort it descending with NULL last.
    std::optional<QString> order;

    friend bool operator==(const RawProfileRuleLink&, const RawProfileRuleLink&) = default;
    QString toString() const;
    Json toJson() const;
    static RawProfileRuleLink fromJson(const Json& json);
};

inline size_t qHash(const RawProfileRuleLink& r, size_t seed = 0)
{
    return hashRecord(seed, u"RawProfileRuleLink", r.id, r.profileId, r.ruleId, r.scene, r.order);
}

} // namespace vantorel::db
