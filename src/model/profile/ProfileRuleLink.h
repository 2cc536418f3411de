#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// The link of a rule to a profile, or to no profile for a global rule.
struct ProfileRuleLink final {
    // Absent for a global rule.
    std::optional<qint64> profileId;
    qint64 ruleId = 0;
    // Absent for a global rule's link.
    std::optional<RuleScene> scene;
    // Ordering key among the links of the same profile and scene.
    std::optional<QString> order;

    friend bool operator==(const ProfileRuleLink&, const ProfileRuleLink&) = default;
    QString toString() const;
};

inline size_t qHash(const ProfileRuleLink& r, size_t seed = 0)
{
    return hashRecord(seed, u"ProfileRuleLink", r.profileId, r.ruleId, r.scene, r.order);
}

} // namespace vantorel
