#pragma once

// Moving a rule in a rules list whose stored order comes from the links'
// order keys (descending), links without a key after all keyed ones. A move
// gives the moved rule a key, and also every rule above it that has none, so
// that the list read back is the list shown.

#include "model/profile/Rule.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace vantorel {

class ProviderContainer;

struct RuleOrderKey final {
    qint64 ruleId = 0;
    QString key;

    friend bool operator==(const RuleOrderKey&, const RuleOrderKey&) = default;
};

// No key fits between two neighbours (a stored key out of order or not a key).
class RuleOrderError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The list after dragging the row at `from` to the drop position `to`, both
// counted before the move (a drop below the row lands one place higher).
QList<Rule> rulesAfterMove(QList<Rule> rules, qsizetype from, qsizetype to);

// The keys to store so that the shown list, in which the rule at `moved` has
// just been moved, reads back in this order; the moved rule always gets a new
// key, keyed rules keep theirs where they are still in order. The list's own
// orders are not changed. Throws RuleOrderError.
QList<RuleOrderKey> orderKeysAfterMove(const QList<Rule>& shown, qsizetype moved);

// The list with the keys put into the rules' orders.
QList<Rule> withOrderKeys(QList<Rule> rules, const QList<RuleOrderKey>& keys);

// The global list (no profile) or the profile's added rules with the rule
// replaced in place, or, when it is new, inserted where the stored order
// (keys descending, keyless rules after, then link ids descending as text)
// will put it, so that it does not jump once the list is read back.
QList<Rule> withRuleInStoredOrder(QList<Rule> rules, const Rule& rule, std::optional<qint64> profileId);

// Moves a global rule (no profile) or one of the profile's added rules from
// `from` to the drop position `to`, both counted before the move: the list
// changes at once, then the keys of orderKeysAfterMove are stored in one
// write. On a failure the list is put back as it was and the error is thrown.
QCoro::Task<> moveRule(ProviderContainer& container, std::optional<qint64> profileId, qsizetype from, qsizetype to);

} // namespace vantorel
