/*
 * Maps between three forms of the same data: statement columns, row records and model records.
 * Reads go from a statement through a read...Row() function to a Raw record and then to the model;
 * writes go from the model to a companion whose columns are marked present. Links have no id in
 * the model, so their key is computed on the way out and dropped on the way in.
 */
#include "store/db/RowConversions.h"

#include "store/db/ColumnCodec.h"
#include "store/db/Statement.h"

namespace vantorel::db {

Profile profileFromRow(const RawProfile& row)
{
    Profile profile;
    profile.id = row.id;
    profile.label = row.label;
    profile.currentGroupName = row.currentGroupName;
    profile.url = row.url;
    profile.lastUpdateDate = row.lastUpdateDate;
    profile.autoUpdateDuration = Duration::fromMilliseconds(row.autoUpdateDurationMillis);
    profile.subscriptionInfo = row.subscriptionInfo;
    profile.autoUpdate = row.autoUpdate;
    profile.selectedMap = row.selectedMap;
    profile.unfoldSet = row.unfoldSet;
    profile.overwriteType = row.overwriteType;
    profile.scriptId = row.scriptId;
    profile.order = row.order;
    return profile;
}

ProfilesCompanion toProfileRow(const Profile& profile, std::optional<std::optional<qint64>> order)
{
    ProfilesCompanion row;
    row.id = profile.id;
    row.label = profile.label;
    row.currentGroupName = profile.currentGroupName;
    row.url = profile.url;
    row.lastUpdateDate = profile.lastUpdateDate;
    row.overwriteType = profile.overwriteType;
    row.scriptId = profile.scriptId;
    row.autoUpdateDurationMillis = profile.autoUpdateDuration.inMilliseconds();
    row.subscriptionInfo = profile.subscriptionInfo;
    row.autoUpdate = profile.autoUpdate;
    row.selectedMap = profile.selectedMap;
    row.unfoldSet = profile.unfoldSet;
    // The outer optional says whether an order was given, the inner one whether it is NULL. With a
    // profile order of 7, a given 2 writes 2, a given empty value writes NULL, and nothing given
    // writes 7.
    row.order = order ? *order : profile.order;
    return row;
}

Script scriptFromRow(const RawScript& row)
{
    Script script;
    script.id = row.id;
    script.label = row.label;
    script.lastUpdateTime = row.lastUpdateTime;
    return script;
}

ScriptsCompanion scriptToRow(const Script& script)
{
    ScriptsCompanion row;
    row.id = script.id;
    row.label = script.label;
    row.lastUpdateTime = script.lastUpdateTime;
    return row;
}

RulesCompanion ruleToRow(const Rule& rule)
{
    RulesCompanion row;
    row.id = rule.id;
    row.value = rule.value;
    return row;
}

// The order is not part of the rule row, so a caller that did not come through a link passes
// nullopt.
Rule ruleFromRow(const RawRule& row, const std::optional<QString>& linkOrder)
{
    Rule rule;
    rule.id = row.id;
    rule.value = row.value;
    rule.order = linkOrder;
    return rule;
}

// Profile 7, rule 42 and a scene named "added" give "7_42_added"; a global link to the same rule
// gives just "42". The order is left out, so moving a rule keeps its key and an upsert finds the
// existing row. Stored rows are looked up and deleted by this text, so changing the format would
// orphan them.
QString profileRuleLinkKey(const ProfileRuleLink& link)
{
    QStringList parts;
    if (link.profileId)
        parts << QString::number(*link.profileId);
    parts << QString::number(link.ruleId);
    if (link.scene)
        parts << enumValueName(*link.scene);
    return parts.join(QLatin1Char('_'));
}

ProfileRuleLinksCompanion profileRuleLinkToCompanion(const ProfileRuleLink& link)
{
    ProfileRuleLinksCompanion row;
    row.id = profileRuleLinkKey(link);
    row.profileId = link.profileId;
    row.ruleId = link.ruleId;
    row.scene = link.scene;
    row.order = link.order;
    return row;
}

// The row's id is dropped, since profileRuleLinkKey() derives it again from the profile, rule and
// scene.
ProfileRuleLink linkFromRow(const RawProfileRuleLink& row)
{
    ProfileRuleLink link;
    link.profileId = row.profileId;
    link.ruleId = row.ruleId;
    link.scene = row.scene;
    link.order = row.order;
    return link;
}

// Columns are read by position from the given offset, so the select list must keep the table's
// order; a column added in the middle shifts every index after it.
RawProfile readProfileRow(const Statement& s, int c)
{
    using namespace ColumnCodec;
    RawProfile row;
    row.id = s.integer(c + 0);
    row.label = s.text(c + 1);
    row.currentGroupName = s.optionalText(c + 2);
    row.url = s.text(c + 3);
    row.lastUpdateDate = readOptionalDateTime(s, c + 4);
    row.overwriteType = readEnum<OverwriteType>(s, c + 5);
    row.scriptId = s.optionalInteger(c + 6);
    row.autoUpdateDurationMillis = s.integer(c + 7);
    row.subscriptionInfo = readSubscriptionInfo(s, c + 8);
    // Stored as an integer; any value other than zero reads as true.
    row.autoUpdate = s.integer(c + 9) != 0;
    row.selectedMap = readSelectedMap(s, c + 10);
    row.unfoldSet = readUnfoldSet(s, c + 11);
    row.order = s.optionalInteger(c + 12);
    return row;
}

RawScript readScriptRow(const Statement& s, int c)
{
    RawScript row;
    row.id = s.integer(c + 0);
    row.label = s.text(c + 1);
    row.lastUpdateTime = ColumnCodec::readDateTime(s, c + 2);
    return row;
}

RawRule readRuleRow(const Statement& s, int c)
{
    RawRule row;
    row.id = s.integer(c + 0);
    row.value = s.text(c + 1);
    return row;
}

RawProfileRuleLink readLinkRow(const Statement& s, int c)
{
    RawProfileRuleLink row;
    row.id = s.text(c + 0);
    row.profileId = s.optionalInteger(c + 1);
    row.ruleId = s.integer(c + 2);
    row.scene = ColumnCodec::readOptionalEnum<RuleScene>(s, c + 3);
    row.order = s.optionalText(c + 4);
    return row;
}

} // namespace vantorel::db
