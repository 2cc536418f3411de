#pragma once

#include "model/profile/Profile.h"
#include "model/profile/ProfileRuleLink.h"
#include "model/profile/Rule.h"
#include "model/profile/Script.h"
#include "store/db/ProfileRuleLinksCompanion.h"
#include "store/db/ProfilesCompanion.h"
#include "store/db/RawProfile.h"
#include "store/db/RawProfileRuleLink.h"
#include "store/db/RawRule.h"
#include "store/db/RawScript.h"
#include "store/db/RulesCompanion.h"
#include "store/db/ScriptsCompanion.h"

#include <optional>

namespace vantorel::db {

class Statement;

// Between the model records and the rows of the app database.

Profile profileFromRow(const RawProfile& row);
// All thirteen columns present; the duration in whole milliseconds, truncated;
// `order` when given, else the profile's own.
ProfilesCompanion toProfileRow(const Profile& profile, std::optional<std::optional<qint64>> order = std::nullopt);

Script scriptFromRow(const RawScript& row);
ScriptsCompanion scriptToRow(const Script& script);

RulesCompanion ruleToRow(const Rule& rule);
// id and value from the rule row, the order from the link it was found through.
Rule ruleFromRow(const RawRule& row, const std::optional<QString>& linkOrder);

// The decimal profile id (when present), the decimal rule id and the scene's
// name (when present), joined by "_".
QString profileRuleLinkKey(const ProfileRuleLink& link);
// Every column present, so an absent order is written as NULL.
ProfileRuleLinksCompanion profileRuleLinkToCompanion(const ProfileRuleLink& link);
ProfileRuleLink linkFromRow(const RawProfileRuleLink& row);

// Readers of a statement's current row whose columns are the table's columns in
// order, starting at `first`.
RawProfile readProfileRow(const Statement& row, int first = 0);
RawScript readScriptRow(const Statement& row, int first = 0);
RawRule readRuleRow(const Statement& row, int first = 0);
RawProfileRuleLink readLinkRow(const Statement& row, int first = 0);

} // namespace vantorel::db
