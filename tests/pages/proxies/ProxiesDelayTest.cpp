/*
 * Runs delay tests and selections through the view model and checks what they leave in the
 * container's providers. Each test loads a profile of n proxies first, since the groups and their
 * cards come from it. Delay results are looked up in two steps, by test URL and then by proxy
 * name. The tests are started as tasks and waited for, so the providers are read only after the
 * results are in.
 */
#include "ProxiesCoreFixture.h"

#include <QSignalSpy>

namespace vantorel::test {
namespace {

using ProxiesDelayTest = ProxiesCoreTest;

TEST_F(ProxiesDelayTest, AGroupOf300ProxiesGetsEveryValue)
{
    loadProfile(300);
    // Results are filed under the trimmed URL, so the lookup key has to be trimmed too.
    QString appUrl = m_container->appSettingProvider.value().testUrl.trimmed();
    const qint64 sortBefore = m_container->sortNumProvider.value();
    waitForTask(m_model->delayTestGroup(QStringLiteral("Big"), QStringLiteral("list")));
    const auto* byName = m_container->delayDataSourceProvider.value().find(appUrl);
    ASSERT_TRUE(byName);
    for (int i = 0; i < 300; ++i) {
        const auto* value = byName->find(u"n" + QString::number(i));
        // The entry is a pointer to an optional: the first check guards the second, and both must
        // hold before **value is read below.
        ASSERT_TRUE(value && *value) << i;
        if (i % 2 == 0)
            EXPECT_GT(**value, 0) << i;
        else
            EXPECT_EQ(**value, -1) << i;
    }
    // One increment for the whole call.
    EXPECT_EQ(m_container->sortNumProvider.value(), sortBefore + 1);
    EXPECT_TRUE(m_model->testingGroups().isEmpty());
}

// Outer's pick is the group Inner whose pick is n2: a test of Outer measures
// n2 under Inner's own URL; the card shows it.
TEST_F(ProxiesDelayTest, NestedGroupIsTestedAsTheProxyFinallySelected)
{
    loadProfile(4);
    Profile profile;
    profile.id = 1;
    profile.selectedMap.insert(QStringLiteral("Outer"), QStringLiteral("Inner"));
    profile.selectedMap.insert(QStringLiteral("Inner"), QStringLiteral("n2"));
    m_container->profilesProvider.set({profile});
    m_container->currentProfileIdProvider.set(1);
    // With nullopt no URL is given, so the one used comes from the group that holds the final
    // proxy.
    waitForTask(m_model->delayTester()->delayTestOneProxy(QStringLiteral("Outer"), std::nullopt));
    const auto* inner = m_container->delayDataSourceProvider.value().find(QStringLiteral("http://inner/204"));
    ASSERT_TRUE(inner);
    ASSERT_TRUE(inner->find(QStringLiteral("n2")));
    // A missing number becomes -1 and fails here just as a timeout does.
    EXPECT_GT(inner->find(QStringLiteral("n2"))->value_or(-1), 0);
    EXPECT_FALSE(inner->find(QStringLiteral("Outer")));

    const int outer = int(m_model->groupNames().indexOf(QStringLiteral("Outer")));
    ASSERT_GE(outer, 0);
    const auto& cards = m_model->cardsModel(outer)->cards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].name, QStringLiteral("Inner"));
    EXPECT_TRUE(cards[0].selected);
    EXPECT_EQ(cards[0].delayKind, proxies::DelayKind::good);
    EXPECT_EQ(cards[0].desc, QStringLiteral("Selector(n2)"));
}

TEST_F(ProxiesDelayTest, BlankUrlsFallBackToTheEmptyText)
{
    loadProfile(4);
    m_container->appSettingProvider.updateState([](const AppSettingProps& p) {
        AppSettingProps next = p;
        next.testUrl = QStringLiteral("   ");
        return next;
    });
    // Both entries are named n0 and results are keyed by name, so one remains, not two.
    waitForTask(m_model->delayTester()->delayTestProxies({Proxy {QStringLiteral("n0"), {}, {}},
        Proxy {QStringLiteral("n0"), {}, {}}}, QStringLiteral(" ")));
    const auto* byName = m_container->delayDataSourceProvider.value().find(QString());
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->size(), 1);
}

TEST_F(ProxiesDelayTest, SelectionInANestedGroupAndSearch)
{
    loadProfile(4);
    Profile profile;
    profile.id = 1;
    m_container->profilesProvider.set({profile});
    m_container->currentProfileIdProvider.set(1);
    m_model->selectProxy(QStringLiteral("Inner"), QStringLiteral("n2"));
    EXPECT_EQ(*m_container->selectedMapProvider.value().find(QStringLiteral("Inner")), QStringLiteral("n2"));
    const int inner = int(m_model->groupNames().indexOf(QStringLiteral("Inner")));
    EXPECT_TRUE(m_model->cardsModel(inner)->cards().at(1).selected);

    // Search: groups keep only matching proxies; groups left empty go.
    m_model->setQuery(QStringLiteral("N2"));
    // Upper-case N2 finds n2, so case is ignored. Outer goes although its member Inner contains
    // n2: only a group's direct members are matched.
    EXPECT_EQ(m_model->groupNames(), (QStringList {u"Big"_qs, u"Inner"_qs}));
    // Of Big's n0 to n3 only n2 is left.
    EXPECT_EQ(m_model->cardsModel(0)->rowCount(), 1);
    m_model->setQuery(QStringLiteral("nothing"));
    EXPECT_TRUE(m_model->empty());
    m_model->setQuery(QString());
    // The filter only hides: clearing the query brings Outer back.
    EXPECT_EQ(m_model->groupNames().size(), 3);
}

} // namespace
} // namespace vantorel::test
