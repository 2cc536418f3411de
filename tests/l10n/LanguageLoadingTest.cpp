/*
 * Follows a language choice from locale text to the words shown: parsing names and tags, matching
 * names to tables, resolving wishes against the supported locales, and loading a table. The first
 * tests call functions that need no registry, while the LanguageLoading tests work on the registry
 * their fixture provides, which AppLocalizations and Localizer answer from. The registry holds the
 * current locale name apart from the registered tables, so a name can be current while no table
 * answers for it. Within a test the order of loads matters, since a load changes what later reads
 * return.
 */
#include "ScopedRegistry.h"

#include "l10n/AppLocalizationsDelegate.h"
#include "l10n/LanguageMessages.h"
#include "l10n/LocaleNames.h"
#include "l10n/LocaleResolver.h"
#include "l10n/Localizer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace vantorel::l10n;

using LanguageLoading = vantorel::l10n::test::FreshRegistry;

namespace {

// A part left out is std::nullopt, which is not the same as a part that is present but empty.
Locale locale(const QString& language, std::optional<QString> script = std::nullopt,
    std::optional<QString> region = std::nullopt)
{
    return Locale{language, std::move(script), std::move(region)};
}

} // namespace

TEST(LocaleText, Parsing)
{
    EXPECT_EQ(parseLocaleText(std::nullopt), std::nullopt);
    // Empty text still gives a locale, one with an empty language, while missing text gives none.
    EXPECT_EQ(parseLocaleText(u""_s), locale(u""_s));
    EXPECT_EQ(parseLocaleText(u"en"_s), locale(u"en"_s));
    EXPECT_EQ(parseLocaleText(u"zh_CN"_s), locale(u"zh"_s, std::nullopt, u"CN"_s));
    // With two parts the second is the region, as in zh_CN; with three the middle one is the
    // script. Four parts are refused.
    EXPECT_EQ(parseLocaleText(u"en_Latn_US"_s), locale(u"en"_s, u"Latn"_s, u"US"_s));
    EXPECT_EQ(parseLocaleText(u"a_b_c_d"_s), std::nullopt);
}

TEST(LocaleText, LocaleNames)
{
    EXPECT_EQ(locale(u"en"_s).localeName(), u"en"_s);
    EXPECT_EQ(locale(u"zh"_s, std::nullopt, u"CN"_s).localeName(), u"zh_CN"_s);
    EXPECT_EQ(locale(u"zh"_s, u"Hans"_s, u"CN"_s).localeName(), u"zh_Hans_CN"_s);
    // A present but empty region drops the script too.
    EXPECT_EQ(locale(u"zh"_s, u"Hans"_s, u""_s).localeName(), u"zh"_s);
    EXPECT_EQ(locale(u"zh"_s, u""_s, std::nullopt).localeName(), u"zh"_s);
}

TEST(LocaleText, LanguageTags)
{
    // Tags are split at hyphens, and the script is told apart from the region: Hans in zh-Hans-CN
    // is a script, US in en-US a region.
    EXPECT_EQ(localeFromLanguageTag(u"zh-Hans-CN"_s), locale(u"zh"_s, u"Hans"_s, u"CN"_s));
    EXPECT_EQ(localeFromLanguageTag(u"en-US"_s), locale(u"en"_s, std::nullopt, u"US"_s));
    EXPECT_EQ(localeFromLanguageTag(u"ru"_s), locale(u"ru"_s));
    // A region may be three digits instead of two letters.
    EXPECT_EQ(localeFromLanguageTag(u"es-419"_s), locale(u"es"_s, std::nullopt, u"419"_s));
    // The extension that starts at -u- is dropped, which leaves de with the region DE.
    EXPECT_EQ(localeFromLanguageTag(u"de-DE-u-co-phonebk"_s), locale(u"de"_s, std::nullopt, u"DE"_s));
    // The list depends on the machine, so the test can only ask for at least one entry.
    EXPECT_FALSE(systemPreferredLocales().isEmpty());
}

TEST(LocaleNameMatching, CanonicalForms)
{
    // The separator becomes an underscore and a lower-case region goes to upper case: zh-cn gives
    // zh_CN. Names already in that form, and the empty name, come back unchanged.
    const std::pair<QString, QString> cases[] = {
        {u"zh-cn"_s, u"zh_CN"_s}, {u"zh_cn"_s, u"zh_CN"_s}, {u"en-us"_s, u"en_US"_s}, {u"en"_s, u"en"_s},
        {u"zh_Hans_CN"_s, u"zh_Hans_CN"_s}, {u"es-419"_s, u"es_419"_s}, {u""_s, u""_s},
    };
    for (const auto& [name, canonical] : cases)
        EXPECT_EQ(canonicalLocaleName(name), canonical) << name.toStdString();
    EXPECT_EQ(languagePartOf(u"EN_us"_s), u"en"_s);
}

TEST(LocaleNameMatching, NamesToTables)
{
    // A regional name can fall back to its language, so ja_JP finds ja. Chinese has a table under
    // zh_CN but none under zh, so zh_TW and even zh_Hans_CN find nothing.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {u"en"_s, u"en"_s}, {u"en_US"_s, u"en"_s}, {u"en-GB"_s, u"en"_s}, {u"EN"_s, u"en"_s},
        {u"zh_CN"_s, u"zh_CN"_s}, {u"zh-cn"_s, u"zh_CN"_s}, {u"zh_cn"_s, u"zh_CN"_s},
        {u"ja"_s, u"ja"_s}, {u"ja_JP"_s, u"ja"_s}, {u"ru_RU"_s, u"ru"_s}, {u"ru-UA"_s, u"ru"_s},
        {u"zh"_s, std::nullopt}, {u"zh_TW"_s, std::nullopt}, {u"zh_Hans_CN"_s, std::nullopt},
        {u"fr_FR"_s, std::nullopt}, {u"und"_s, std::nullopt}, {u""_s, std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        const LanguageMessages* found = findLanguageMessages(name);
        // The null check turns a missing table into std::nullopt, so it can be compared with the
        // expected absence without reading through a null pointer.
        EXPECT_EQ(found ? std::optional<QString>(found->localeName()) : std::nullopt, expected) << name.toStdString();
    }
}

TEST(LocaleResolution, SupportedLocales)
{
    const QList<Locale> supported = AppLocalizationsDelegate::supportedLocales();
    struct Case {
        std::optional<Locale> app;
        QList<Locale> system;
        QString expected;
    };
    // An app locale wins over the system list; an empty one still counts as given, so it yields en
    // although the system asks for ru. Without one, the system list is tried in order: fr has no
    // match, so the following ru_RU decides. When nothing matches, the result is en. Unlike the
    // table lookup by name, resolving accepts a shared language, so zh_TW gives zh_CN.
    const Case cases[] = {
        {std::nullopt, {locale(u"zh"_s, u"Hans"_s, u"CN"_s)}, u"zh_CN"_s},
        {std::nullopt, {locale(u"zh"_s, std::nullopt, u"TW"_s)}, u"zh_CN"_s},
        {std::nullopt, {locale(u"fr"_s, std::nullopt, u"FR"_s)}, u"en"_s},
        {std::nullopt, {locale(u"en"_s, std::nullopt, u"US"_s)}, u"en"_s},
        {std::nullopt, {locale(u"ja"_s, std::nullopt, u"JP"_s)}, u"ja"_s},
        {std::nullopt, {locale(u"fr"_s), locale(u"ru"_s, std::nullopt, u"RU"_s)}, u"ru"_s},
        {std::nullopt, {locale(u"und"_s)}, u"en"_s},
        {locale(u"ja"_s, std::nullopt, u"JP"_s), {locale(u"ru"_s)}, u"ja"_s},
        {locale(u""_s), {locale(u"ru"_s)}, u"en"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocaleResolver::resolve(c.app, c.system, supported).localeName(), c.expected) << c.expected.toStdString();
}

TEST(LocaleResolution, DelegateSupportsByLanguage)
{
    const AppLocalizationsDelegate delegate;
    // The language alone decides: zh_TW counts as supported although no table has that name.
    EXPECT_TRUE(delegate.isSupportedLocale(locale(u"zh"_s, std::nullopt, u"TW"_s)));
    EXPECT_TRUE(delegate.isSupportedLocale(locale(u"en"_s, std::nullopt, u"AU"_s)));
    EXPECT_TRUE(delegate.isSupportedLocale(locale(u"ru"_s)));
    EXPECT_FALSE(delegate.isSupportedLocale(locale(u"fr"_s)));
    EXPECT_FALSE(delegate.shouldReload(delegate));
}

TEST_F(LanguageLoading, StartUpWithSystemEnglish)
{
    registry().loadAppLocalizations(locale(u"en"_s, std::nullopt, u"US"_s));
    // The current name keeps its region, while the table is registered under its own name, en.
    // Reading the current table has to bridge the two.
    EXPECT_EQ(registry().currentLocaleName(), u"en_US"_s);
    EXPECT_EQ(registry().registeredNames(), QStringList{u"en"_s});
    ASSERT_NE(registry().currentTable(), nullptr);
    EXPECT_EQ(registry().currentTable()->localeName(), u"en"_s);
    EXPECT_EQ(AppLocalizations::current().panelAvailableBalance(), u"Available Balance"_s);
}

TEST_F(LanguageLoading, StartUpWithChineseScriptWaitsForTheRootView)
{
    const Locale system = locale(u"zh"_s, u"Hans"_s, u"CN"_s);
    registry().loadAppLocalizations(system);
    // No table matches zh_Hans_CN, so this load records the name but registers nothing, and the
    // getters answer their English defaults.
    EXPECT_FALSE(registry().exists());
    EXPECT_EQ(registry().currentLocaleName(), u"zh_Hans_CN"_s);
    EXPECT_EQ(AppLocalizations::current().confirm(), u"Confirm"_s);

    // Resolving turns the system locale into zh_CN, which does have a table. Loading that result
    // is what brings the Chinese texts in.
    const Locale resolved = LocaleResolver::resolve(std::nullopt, {system}, AppLocalizationsDelegate::supportedLocales());
    AppLocalizationsDelegate().load(resolved);
    EXPECT_EQ(registry().currentLocaleName(), u"zh_CN"_s);
    EXPECT_EQ(AppLocalizations::current().confirm(), u"确定"_s);
}

TEST_F(LanguageLoading, SettingLoadsItsTableAtOnce)
{
    // The texts are read straight after each load with no event loop in between, so loading has to
    // finish before it returns.
    load(u"zh_CN"_s);
    EXPECT_EQ(AppLocalizations::current().cancel(), u"取消"_s);
    load(u"ja_JP"_s);
    EXPECT_EQ(registry().currentLocaleName(), u"ja_JP"_s);
    EXPECT_EQ(AppLocalizations::current().cancel(), u"キャンセル"_s);
}

TEST_F(LanguageLoading, SwitchingBackReusesTheTable)
{
    load(u"ru"_s);
    const LanguageMessages* russian = registry().currentTable();
    load(u"ja"_s);
    load(u"ru"_s);
    // Comparing addresses shows that the same object answers again, not a fresh copy with equal
    // texts.
    EXPECT_EQ(registry().currentTable(), russian);
    EXPECT_EQ(russian, findLanguageMessagesExact(u"ru"_s));
    QStringList names = registry().registeredNames();
    // Sorted so that the check does not depend on the order in which the registry lists its names.
    // Two names after three loads show that ru was not registered twice.
    names.sort();
    EXPECT_EQ(names, (QStringList{u"ja"_s, u"ru"_s}));
}

TEST_F(LanguageLoading, InitializeMessages)
{
    // A name without a table is refused and leaves the registry as it was, with nothing
    // registered.
    EXPECT_FALSE(registry().initializeMessages(u"fr"_s));
    EXPECT_FALSE(registry().exists());
    EXPECT_TRUE(registry().initializeMessages(u"zh-cn"_s));
    // The table given as zh-cn is filed under its canonical name.
    EXPECT_NE(registry().registeredTable(u"zh_CN"_s), nullptr);
    // Unset until a load; a read settles on en_US.
    EXPECT_EQ(registry().currentLocaleName(), u"en_US"_s);
    // Initializing registers a table without making it current. Only zh_CN is registered, and
    // en_US does not lead to it.
    EXPECT_EQ(registry().currentTable(), nullptr);
}

TEST_F(LanguageLoading, LocalizerRedrawsOnEveryLoad)
{
    // The localizer and the spy must exist before the first load, or its signal would go
    // uncounted.
    Localizer localizer;
    QSignalSpy changed(&localizer, &Localizer::languageChanged);
    EXPECT_EQ(localizer.text(u"confirm"_s), u"Confirm"_s);
    load(u"ru"_s);
    ASSERT_EQ(changed.count(), 1);
    // The revision starts from zero and goes up by one with each load, in step with the signal
    // count.
    EXPECT_EQ(localizer.revision(), 1);
    EXPECT_EQ(localizer.language(), u"ru"_s);
    EXPECT_EQ(localizer.text(u"confirm"_s, localizer.revision()), u"Подтвердить"_s);
    // In Russian 22 takes the few form, дня, because it ends in 2 and is not 12.
    EXPECT_EQ(localizer.format(u"daysAgo"_s, {22}), u"22 дня назад"_s);
    EXPECT_EQ(localizer.messageForKey(u"direct"_s), u"Напрямую"_s);
    load(u"ja"_s);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(localizer.revision(), 2);
    EXPECT_EQ(localizer.text(u"confirm"_s), u"確認"_s);
    EXPECT_EQ(localizer.format(u"panelSearchResults"_s, {1, 9}), u"1 / 9 件見つかりました"_s);
}
