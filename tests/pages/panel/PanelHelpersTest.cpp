// The panel's shared helpers: the plan status of the cached account data,
// the support links and the chat page's base address, and the two selector
// families over a real provider container.
#include "pages/panel/auth/SupportLinks.h"
#include "pages/panel/home/PanelHelpers.h"
#include "pages/panel/home/ProxyFamilies.h"
#include "store/ProviderContainer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds an account record from the three fields the status rule is tested on and leaves the rest
// at their defaults. An argument left out stays nullopt, so a row can tell a missing value from a
// blank or zero one.
UserInfo info(std::optional<QString> plan, std::optional<QString> expired = std::nullopt,
    std::optional<double> traffic = std::nullopt)
{
    UserInfo user;
    user.planName = std::move(plan);
    user.expired = std::move(expired);
    user.tfPercentage = traffic;
    return user;
}

// The plan name is judged first, then the expiry, then the traffic. Two rows pin that order: the
// no-subscription text gives noPlan although its expiry is in 2099, and a plan that is both
// expired and at 0 traffic gives expired, not noTraffic.
TEST(SubscriptionStatusOf, FirstRuleThatHoldsDecides)
{
    // A fixed moment makes the boundary exact: 11:59:59 is expired while 12:00:00 is still active,
    // so the expiry has to lie strictly before now. The expiry texts carry no time zone, which is
    // why now is built in local time.
    const QDateTime now(QDate(2025, 6, 1), QTime(12, 0), Qt::LocalTime);
    struct Case {
        const char* name;
        std::optional<UserInfo> user;
        SubscriptionStatus status;
    };
    // Values that cannot be read do not count against the user: "soon" as an expiry and NaN as
    // traffic both leave the plan active, like missing values. Traffic is exhausted at 0 and
    // below, so 0.01 still passes and -5 does not.
    const Case cases[] = {
        { "no data", std::nullopt, SubscriptionStatus::noPlan },
        { "no plan name", info(std::nullopt), SubscriptionStatus::noPlan },
        { "blank plan name", info(u"  "_s), SubscriptionStatus::noPlan },
        { "no-subscription text with a future expiry", info(u"无订阅"_s, u"2099-01-01 00:00:00"_s), SubscriptionStatus::noPlan },
        { "past expiry", info(u"Pro"_s, u"2020-01-01 00:00:00"_s), SubscriptionStatus::expired },
        { "expired a second ago", info(u"Pro"_s, u"2025-06-01 11:59:59"_s), SubscriptionStatus::expired },
        { "expires this very moment", info(u"Pro"_s, u"2025-06-01 12:00:00"_s), SubscriptionStatus::active },
        { "expiry padded with blanks", info(u"Pro"_s, u" 2020-01-01 00:00:00 "_s), SubscriptionStatus::expired },
        { "expiry that is not a date", info(u"Pro"_s, u"soon"_s, 50), SubscriptionStatus::active },
        { "no traffic left", info(u"Pro"_s, u"2099-01-01 00:00:00"_s, 0), SubscriptionStatus::noTraffic },
        { "a little traffic left", info(u"Pro"_s, std::nullopt, 0.01), SubscriptionStatus::active },
        { "negative traffic", info(u"Pro"_s, std::nullopt, -5), SubscriptionStatus::noTraffic },
        { "traffic not a number", info(u"Pro"_s, std::nullopt, std::nan("")), SubscriptionStatus::active },
        { "expired and no traffic", info(u"Pro"_s, u"2020-01-01 00:00:00"_s, 0), SubscriptionStatus::expired },
        { "plan with nothing else", info(u"Pro"_s), SubscriptionStatus::active },
    };
    for (const Case& c : cases)
        EXPECT_EQ(subscriptionStatusOf(c.user, now), c.status) << c.name;
}

TEST(SupportLinks, Normalised)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        { u"example.com/chat", u"https://example.com/chat" },
        { u"http://example.com", u"https://example.com" },
        { u"https://example.com", u"https://example.com" },
        { u"tg://resolve?domain=help", u"tg://resolve?domain=help" },
        { u"HTTP://example.com", u"https://HTTP://example.com" },
        { u" http://example.com", u"https:// http://example.com" },
        { u"", u"https://" },
    };
    for (const auto& [link, normalised] : cases)
        EXPECT_EQ(normalizeSupportLink(QString::fromUtf16(link)), QString::fromUtf16(normalised)) << QString::fromUtf16(link).toStdString();
}

// The chat link is tried first and the website second; with neither usable the result is nullopt,
// not an empty string.
TEST(SupportLinks, BaseUrlIsTheFirstUsableHttpsOrigin)
{
    using Opt = std::optional<QString>;
    struct Case {
        Opt chatLink;
        Opt website;
        Opt base;
    };
    const Case cases[] = {
        { u"https://chat.example.com:8443/room?id=1"_s, u"https://www.example.com"_s, u"https://chat.example.com/"_s },
        { u"  example.com/help  "_s, std::nullopt, u"https://example.com/"_s },
        { u"http://chat.example.com"_s, std::nullopt, u"https://chat.example.com/"_s },
        { std::nullopt, u"www.example.com"_s, u"https://www.example.com/"_s },
        { u"   "_s, u"https://www.example.com/x"_s, u"https://www.example.com/"_s },
        // A link without a host falls through to the website.
        { u"https://"_s, u"https://www.example.com"_s, u"https://www.example.com/"_s },
        { u"https://exa mple.com"_s, u"https://www.example.com"_s, u"https://www.example.com/"_s },
        // A chat channel is no origin to run the service's script in: the website is.
        { u"tg://help.example"_s, u"https://www.example.com"_s, u"https://www.example.com/"_s },
        { u"tg://help.example"_s, std::nullopt, std::nullopt },
        { std::nullopt, std::nullopt, std::nullopt },
        { u""_s, u""_s, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(supportPageBaseUrl(c.chatLink, c.website), c.base) << c.chatLink.value_or(u"<none>"_s).toStdString();
}

// The settings object has to exist before the service's script runs, and the opener has to come
// after that script, so the test compares positions in the page text.
TEST(SupportLinks, ChatPageRunsSettingsThenTheScriptThenTheOpener)
{
    const QString page = buildSupportChatPage(u"window.loaded = true;"_s);
    const qsizetype settings = page.indexOf(u"window.ChatraSetup = { mode: 'frame', injectTo: 'vq-chat' };"_s);
    const qsizetype script = page.indexOf(u"window.loaded = true;"_s);
    const qsizetype opener = page.indexOf(u"window.$crisp.push(['do','chat:open'])"_s);
    // indexOf gives -1 for a missing text, which would satisfy the comparison below. With this
    // check in place, the two that follow also prove that the script and the opener are present.
    EXPECT_GE(settings, 0);
    EXPECT_LT(settings, script);
    EXPECT_LT(script, opener);
    EXPECT_TRUE(page.contains(u"<div id=\"vq-chat\"></div>"_s));
    // Object.assign lets later sources win, so hideIcon is a default that the service's own
    // settings can override. The "|| {}" covers a service that has no settings.
    EXPECT_TRUE(page.contains(u"Object.assign({ hideIcon: true }, window.__ssc.setting || {})"_s));
    // The limit ends the repeating timer after 40 runs, so it does not tick for as long as the
    // page is open.
    EXPECT_TRUE(page.contains(u"if (runs >= 40) clearInterval(timer);"_s));
    // No script: still a whole page.
    const QString empty = buildSupportChatPage(QString());
    EXPECT_TRUE(empty.startsWith(u"<!DOCTYPE html>"_s));
    EXPECT_TRUE(empty.endsWith(u"</html>\n"_s));
}

// Makes a group whose members are plain proxies of one type, since these tests look members up by
// name. The type decides whether a user's pick counts, and now is the group's own current proxy.
Group group(const QString& name, GroupType type, std::optional<QString> now, const QList<QString>& members,
    std::optional<QString> testUrl = std::nullopt)
{
    Group g;
    g.name = name;
    g.type = type;
    g.now = std::move(now);
    g.testUrl = std::move(testUrl);
    for (const QString& member : members)
        g.all.append(Proxy { member, u"Shadowsocks"_s, std::nullopt });
    return g;
}

class ProxyFamiliesTest : public ::testing::Test {
protected:
    // Copies the first profile, or a default one if the list is empty, adds the pick and sets a
    // new list. Changing the profile in place would not go through set, which is what the
    // dependent providers react to. The new list holds this one profile, so any others would be
    // dropped.
    void pick(const QString& groupName, const QString& proxy)
    {
        Profile profile = container.profilesProvider.value().value(0);
        profile.selectedMap.insert(groupName, proxy);
        container.profilesProvider.set({ profile });
    }

    // Declared before families, which is built from it: members are constructed in this order and
    // destroyed in reverse.
    ProviderContainer container { AppState {}, Config {}, std::nullopt };
    ProxyFamilies families { container };
};

TEST_F(ProxyFamiliesTest, SelectedProxyFollowsGroupsAndPicks)
{
    // Picks are stored per profile, so profile 7 is made the current one before any pick is made.
    Profile profile;
    profile.id = 7;
    container.profilesProvider.set({ profile });
    container.currentProfileIdProvider.set(7);
    container.groupsProvider.set({
        group(u"Auto"_s, GroupType::URLTest, u"B"_s, { u"A"_s, u"B"_s }),
        group(u"Main"_s, GroupType::Selector, u"A"_s, { u"A"_s, u"B"_s }),
    });

    auto& automatic = families.getSelectedProxyNameProvider(u"Auto"_s);
    auto& main = families.getSelectedProxyNameProvider(u"Main"_s);
    // The same key gives the same provider object, so a reference taken once stays the one that
    // later callers see.
    EXPECT_EQ(&automatic, &families.getSelectedProxyNameProvider(u"Auto"_s));
    EXPECT_EQ(families.getSelectedProxyNameProvider(u"Missing"_s).value(), std::nullopt);

    // Auto is a URLTest group: the pick of A is stored, yet its own current proxy B still decides.
    pick(u"Auto"_s, u"A"_s);
    EXPECT_EQ(automatic.value(), u"B"_s);
    int mainChanges = 0;
    Subscription watching = main.listen([&](const auto&, const auto&) { ++mainChanges; });
    // Main has no pick so far, so its value comes from the group's current proxy.
    EXPECT_EQ(main.value(), u"A"_s);
    pick(u"Main"_s, u"B"_s);
    EXPECT_EQ(main.value(), u"B"_s);
    EXPECT_EQ(mainChanges, 1);
    // A pick that left the group's list: the group's current proxy, or none.
    pick(u"Main"_s, u"Gone"_s);
    EXPECT_EQ(main.value(), u"A"_s);
    // The stored pick "Gone" is still not a member and the current proxy is now empty, so the
    // fallback ends in nullopt, not in an empty name.
    container.groupsProvider.set({ group(u"Main"_s, GroupType::Selector, u""_s, { u"A"_s }) });
    EXPECT_EQ(main.value(), std::nullopt);
    // A delay change elsewhere does not touch it.
    const int before = mainChanges;
    // A is a member of Main, so this would show up if the selected name depended on the delay
    // data.
    container.delayDataSourceProvider.putDelay(Delay { u"A"_s, u"u"_s, 10 });
    EXPECT_EQ(mainChanges, before);
}

// The lookup order for the test URL is the group's own, then the one in the key, then the app
// setting.
TEST_F(ProxyFamiliesTest, DelayUsesTheTestUrlThatApplies)
{
    AppSettingProps settings = container.appSettingProvider.value();
    settings.testUrl = u"https://app.test/204"_s;
    container.appSettingProvider.set(settings);
    container.groupsProvider.set({
        group(u"Main"_s, GroupType::Selector, u"A"_s, { u"A"_s, u"B"_s }, u"https://group.test/204"_s),
    });

    // This key carries no URL, so the app setting applies. The next one names a group, which is
    // resolved to its current proxy A before the delay is looked up.
    auto& proxy = families.getDelayProvider(DelayKey { u"B"_s, std::nullopt });
    auto& viaGroup = families.getDelayProvider(DelayKey { u"Main"_s, u"https://given.test"_s });
    EXPECT_EQ(&proxy, &families.getDelayProvider(DelayKey { u"B"_s, std::nullopt }));
    // A missing URL and an empty one are different keys and get separate providers.
    EXPECT_NE(&proxy, &families.getDelayProvider(DelayKey { u"B"_s, u""_s }));
    EXPECT_EQ(proxy.value(), std::nullopt);

    // Delays are stored by URL and proxy name. The values 0 and -1 come through unchanged and stay
    // distinct from nullopt, which stands for no result.
    container.delayDataSourceProvider.putDelay(Delay { u"B"_s, u"https://app.test/204"_s, 0 });
    EXPECT_EQ(proxy.value(), 0);
    container.delayDataSourceProvider.putDelay(Delay { u"B"_s, u"https://app.test/204"_s, -1 });
    EXPECT_EQ(proxy.value(), -1);
    // The group's own test URL wins over the given one.
    container.delayDataSourceProvider.putDelay(Delay { u"A"_s, u"https://given.test"_s, 300 });
    // The 300 was stored under the key's URL, but the lookup uses the group's, where nothing has
    // been measured yet.
    EXPECT_EQ(viaGroup.value(), std::nullopt);
    container.delayDataSourceProvider.putDelay(Delay { u"A"_s, u"https://group.test/204"_s, 120 });
    EXPECT_EQ(viaGroup.value(), 120);

    // The -1 belongs to the old URL. The existing provider follows the setting and finds no result
    // for B under the new one.
    settings.testUrl = u"https://other.test"_s;
    container.appSettingProvider.set(settings);
    EXPECT_EQ(proxy.value(), std::nullopt);
}

TEST_F(ProxyFamiliesTest, DelayFollowsTheGroupsChoiceAndAStoreReplacedFromOutside)
{
    // Results have to be stored under the same URL the providers look up. The group has none of
    // its own and the keys give none, so that is the app setting.
    const QString url = container.appSettingProvider.value().testUrl;
    container.groupsProvider.set({ group(u"Main"_s, GroupType::Selector, u"A"_s, { u"A"_s, u"B"_s }) });
    auto& a = families.getDelayProvider(DelayKey { u"A"_s, std::nullopt });
    auto& b = families.getDelayProvider(DelayKey { u"B"_s, std::nullopt });
    auto& viaMain = families.getDelayProvider(DelayKey { u"Main"_s, std::nullopt });
    QStringList heard;
    Subscription watchA = a.listen([&](const auto&, const auto&) { heard.append(u"A"_s); });
    Subscription watchB = b.listen([&](const auto&, const auto&) { heard.append(u"B"_s); });
    Subscription watchMain = viaMain.listen([&](const auto&, const auto&) { heard.append(u"Main"_s); });

    container.delayDataSourceProvider.putDelay(Delay { u"A"_s, url, 50 });
    EXPECT_EQ(viaMain.value(), 50);
    // One result for A changes two providers, A's own and Main's, which resolves to A. B stays
    // silent.
    EXPECT_EQ(heard, (QStringList { u"A"_s, u"Main"_s }));

    // The group now uses B: its delay is B's, and B's results reach it.
    heard.clear();
    container.groupsProvider.set({ group(u"Main"_s, GroupType::Selector, u"B"_s, { u"A"_s, u"B"_s }) });
    // Main does not keep A's 50 after the switch: B has no result yet, so the value drops to
    // nullopt, which is itself a change that listeners hear.
    EXPECT_EQ(viaMain.value(), std::nullopt);
    container.delayDataSourceProvider.putDelay(Delay { u"B"_s, url, 80 });
    container.delayDataSourceProvider.putDelay(Delay { u"A"_s, url, 60 });
    EXPECT_EQ(viaMain.value(), 80);
    EXPECT_EQ(a.value(), 60);
    // In order: the switch changes Main, B's 80 changes B and then Main, and A's 60 changes A
    // alone because Main no longer resolves to it.
    EXPECT_EQ(heard, (QStringList { u"Main"_s, u"B"_s, u"Main"_s, u"A"_s }));

    // Cleared at a core restart: every delay is gone.
    container.delayDataSourceProvider.provider().set(DelayMap());
    // The whole map was replaced without going through putDelay, so the providers must follow the
    // store itself and not just single results.
    EXPECT_EQ(a.value(), std::nullopt);
    EXPECT_EQ(b.value(), std::nullopt);
    EXPECT_EQ(viaMain.value(), std::nullopt);
}

} // namespace
