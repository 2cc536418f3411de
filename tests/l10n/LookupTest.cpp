/*
 * Checks which text a caller gets: the entry of the current language's table, or a default when no
 * table or no entry answers. Each test starts from the fixture's registry, picks a language with
 * load, and reads through the getters, messageForKey, textForKey or the lookup functions beneath
 * them. The language is looked up at the time of the read, so the same call can answer differently
 * after another load.
 */
#include "ScopedRegistry.h"

#include "l10n/AppLocalizations.h"
#include "l10n/LanguageMessages.h"
#include "l10n/MessageLookup.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vantorel::l10n;

using Lookup = vantorel::l10n::test::FreshRegistry;

TEST_F(Lookup, DefaultsBeforeAnyLanguageIsLoaded)
{
    const AppLocalizations l10n = AppLocalizations::current();
    EXPECT_EQ(l10n.confirm(), u"Confirm"_s);
    // A getter's own default shows while no table answers.
    EXPECT_EQ(l10n.panelAvailableBalance(), u"Available Commission"_s);
    // The English table says Normal for this key, so Low proves that the text comes from the
    // getter.
    EXPECT_EQ(l10n.panelTicketLevelLow(), u"Low"_s);
    EXPECT_EQ(l10n.minutesAgo(1), u"1 minute ago"_s);
    EXPECT_EQ(l10n.minutesAgo(5), u"5 minutes ago"_s);
    EXPECT_EQ(l10n.panelSearchResults(3, 10), u"Found 3 / 10 records"_s);
    EXPECT_EQ(l10n.details(u"Rule"_s), u"Rule details"_s);
    // The label is looked up under action_ plus the value, and without a table that formed key is
    // itself the answer.
    EXPECT_EQ(l10n.hotkeyActionLabel(u"start"), u"action_start"_s);
    EXPECT_EQ(AppLocalizations::messageForKey(u"direct"_s), u"direct"_s);
    // Reading texts must not bring a registry into being.
    EXPECT_FALSE(registry().exists());
}

TEST_F(Lookup, EnglishTable)
{
    load(u"en"_s);
    const AppLocalizations l10n = AppLocalizations::current();
    // Same getter as in the test before, now answered by the table and not by its default.
    EXPECT_EQ(l10n.panelAvailableBalance(), u"Available Balance"_s);
    EXPECT_EQ(l10n.panelTicketLevelLow(), u"Normal"_s);
    EXPECT_EQ(l10n.panelTicketLevelMedium(), u"Urgent"_s);
    EXPECT_EQ(l10n.panelTicketLevelHigh(), u"Critical"_s);
    EXPECT_EQ(l10n.tip(), u"tip"_s);
    EXPECT_EQ(l10n.delete_(), u"Delete"_s);
    // messageForKey takes no arguments, and the braces in this entry are fixed text.
    EXPECT_EQ(AppLocalizations::messageForKey(u"panelTrafficResetIn"_s), u"Traffic resets in {days} days"_s);
    EXPECT_EQ(l10n.panelTrafficResetDays(30), u"Traffic resets in 30 days"_s);
    // The value start becomes the key action_start, which the English table does have.
    EXPECT_EQ(l10n.hotkeyActionLabel(u"start"), u"Start/Stop"_s);
    EXPECT_EQ(l10n.restoreStrategyLabel(u"override"), u"Override"_s);
    // A value added later with no entry shows its formed key.
    EXPECT_EQ(l10n.hotkeyActionLabel(u"record"), u"action_record"_s);
    // The navigation's tools entry reads the key "more".
    EXPECT_EQ(AppLocalizations::messageForKey(u"more"_s), u"More"_s);
    EXPECT_EQ(l10n.daysAgo(0), u"0 days ago"_s);
    EXPECT_EQ(l10n.daysAgo(1), u"1 day ago"_s);
}

TEST_F(Lookup, TranslatedTables)
{
    load(u"ja"_s);
    const AppLocalizations l10n = AppLocalizations::current();
    EXPECT_EQ(l10n.panelAvailableBalance(), u"利用可能残高"_s);
    EXPECT_EQ(l10n.details(u"ルール"_s), u"ルール詳細"_s);
    load(u"ru"_s);
    // Instances hold no state: the one made earlier follows the new language.
    EXPECT_EQ(l10n.daysAgo(21), u"21 день назад"_s);
    // The word is put in as passed, without being adapted to the sentence.
    EXPECT_EQ(l10n.details(u"правила"_s), u"Детали правила"_s);
    EXPECT_EQ(appLocalizations().confirm(), u"Подтвердить"_s);
    load(u"zh_CN"_s);
    EXPECT_EQ(l10n.hotkeyActionLabel(u"tun"), u"虚拟网卡"_s);
    EXPECT_EQ(l10n.deleteTip(u"配置"_s), u"确定删除当前配置吗？"_s);
}

TEST_F(Lookup, UnmatchedLocaleAnswersDefaults)
{
    load(u"fr_FR"_s);
    EXPECT_FALSE(registry().exists());
    // The name becomes current although no table matched it.
    EXPECT_EQ(registry().currentLocaleName(), u"fr_FR"_s);
    EXPECT_EQ(AppLocalizations::current().panelAvailableBalance(), u"Available Commission"_s);
    EXPECT_EQ(AppLocalizations::messageForKey(u"action_start"_s), u"action_start"_s);
    // Once a table exists, an unmatched current name still finds none.
    load(u"ru"_s);
    load(u"fr_FR"_s);
    // The Russian table is still registered, but it must not answer for fr_FR. The getter falls
    // back to its English default and does not keep the previous language.
    EXPECT_TRUE(registry().exists());
    EXPECT_EQ(AppLocalizations::current().confirm(), u"Confirm"_s);
}

TEST_F(Lookup, KeyAndDefaultText)
{
    load(u"ru"_s);
    // Without a key the default text is the entry key.
    EXPECT_EQ(lookupMessage(u"confirm"_s, QString(), {}), u"Подтвердить"_s);
    // With an unknown key the default text comes back, not the key.
    EXPECT_EQ(lookupMessage(u"Fallback text"_s, u"noSuchKey"_s, {}), u"Fallback text"_s);
    // Keys match exactly, case included.
    EXPECT_EQ(lookupMessage(u"default"_s, u"Confirm"_s, {}), u"default"_s);
    // When no entry is found, the count chooses between the two defaults: 1 gives the first, 2 the
    // second.
    EXPECT_EQ(lookupPluralMessage(1, u"noSuchKey"_s, {1}, u"one"_s, u"many"_s), u"one"_s);
    EXPECT_EQ(lookupPluralMessage(2, u"noSuchKey"_s, {2}, u"one"_s, u"many"_s), u"many"_s);
    // With an entry, both defaults are ignored and the table applies its own plural rules: 5 in
    // Russian takes the form часов.
    EXPECT_EQ(lookupPluralMessage(5, u"hoursAgo"_s, {5}, u"one"_s, u"many"_s), u"5 часов назад"_s);
}

TEST_F(Lookup, KeysGivenAsText)
{
    load(u"en"_s);
    EXPECT_EQ(AppLocalizations::textForKey(u"confirm"_s), u"Confirm"_s);
    // The arguments travel as a list, so a caller that has the key only as text can still reach
    // entries with parameters and plural forms.
    EXPECT_EQ(AppLocalizations::textForKey(u"deleteTip"_s, {u"rule"_s}),
        u"Are you sure you want to delete the current rule?"_s);
    EXPECT_EQ(AppLocalizations::textForKey(u"yearsAgo"_s, {2}), u"2 years ago"_s);
    // Formed keys and unknown keys read as messageForKey.
    EXPECT_EQ(AppLocalizations::textForKey(u"global"_s), u"Global"_s);
    // A key that neither a getter nor the table knows is returned unchanged.
    EXPECT_EQ(AppLocalizations::textForKey(u"noSuchKey"_s), u"noSuchKey"_s);
    load(u"fr"_s);
    // With no table, each key answers its getter's default.
    EXPECT_EQ(AppLocalizations::textForKey(u"panelStaff"_s), u"Staff"_s);
    EXPECT_EQ(AppLocalizations::textForKey(u"monthsAgo"_s, {1}), u"1 month ago"_s);
    // The defaults choose their plural form by the count as well: 1 gives month, 7 gives months.
    EXPECT_EQ(AppLocalizations::textForKey(u"monthsAgo"_s, {7}), u"7 months ago"_s);
    EXPECT_EQ(AppLocalizations::textForKey(u"panelSearchResults"_s, {1, 2}), u"Found 1 / 2 records"_s);
}
