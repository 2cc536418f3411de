#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// One rule taken apart.
struct ParsedRule final {
    RuleAction ruleAction = RuleAction::DOMAIN;
    // Absent for a rule-set rule.
    std::optional<QString> content;
    // The policy or proxy that matching traffic goes to; absent for a sub-rule rule.
    std::optional<QString> ruleTarget;
    // The rule provider of a rule-set rule.
    std::optional<QString> ruleProvider;
    // The sub-rule of a sub-rule rule.
    std::optional<QString> subRule;
    bool noResolve = false;
    bool src = false;

    friend bool operator==(const ParsedRule&, const ParsedRule&) = default;
    QString toString() const;
};

inline size_t qHash(const ParsedRule& r, size_t seed = 0)
{
    return hashRecord(seed, u"ParsedRule", r.ruleAction, r.content, r.ruleTarget, r.ruleProvider, r.subRule,
                      r.noResolve, r.src);
}

} // namespace vantorel
