// The proxies page's group tabs and the start button's animation, over a
// fresh state container.
#include "WaitFor.h"
#include "shell/ProxyGroupTabs.h"
#include "shell/ShellContext.h"
#include "shell/StartButtonAnimation.h"
#include "store/ProviderContainer.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

class PageState : public ::testing::Test {
protected:
    PageState()
        : container(std::make_unique<ProviderContainer>(makeStartupAppState(14, Brightness::light), Config {}, std::nullopt))
    {
        ShellServices services;
        services.container = container.get();
        context = std::make_unique<ShellContext>(services, nullptr);
        Profile profile;
        profile.id = 1;
        container->profilesProvider.set({ profile });
        container->currentProfileIdProvider.set(1);
    }

    void setGroups(const QStringList& names)
    {
        QList<Group> groups;
        for (const QString& name : names) {
            Group group;
            group.name = name;
            groups.append(group);
        }
        container->groupsProvider.set(groups);
    }
    void setCurrentName(const QString& name)
    {
        container->updateProfile(1, [name](const Profile& p) {
            Profile next = p;
            next.currentGroupName = name;
            return next;
        });
    }
    QString currentName() const
    {
        const auto& profile = container->currentProfileProvider.value();
        return profile ? profile->currentGroupName.value_or(QString()) : QString();
    }

    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<ShellContext> context;
};

TEST_F(PageState, TabsRebuildOnlyWhenTheNamesChange)
{
    setGroups({ u"A"_s, u"B"_s, u"C"_s });
    setCurrentName(u"B"_s);
    ProxyGroupTabs tabs;
    tabs.setContext(context.get());
    EXPECT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(tabs.rebuilds(), 1);

    // The current group alone changed: same tabs.
    setCurrentName(u"C"_s);
    EXPECT_EQ(tabs.rebuilds(), 1);
    setGroups({ u"A"_s, u"B"_s, u"C"_s });
    EXPECT_EQ(tabs.rebuilds(), 1);

    // A new order rebuilds, starting on the current group's new position.
    setGroups({ u"C"_s, u"A"_s, u"B"_s });
    EXPECT_EQ(tabs.rebuilds(), 2);
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(tabs.names(), (QStringList { u"C"_s, u"A"_s, u"B"_s }));

    setGroups({});
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(tabs.currentIndex(), -1);
}

TEST_F(PageState, AnUnknownCurrentGroupSelectsTheFirstTabAfterTheFrame)
{
    setGroups({ u"A"_s, u"B"_s });
    setCurrentName(u"Gone"_s);
    ProxyGroupTabs tabs;
    tabs.setContext(context.get());
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(currentName(), u"Gone"_s);
    VT_WAIT_FOR(currentName() == u"A"_s);

    // A tab change makes its group current after the frame.
    tabs.setCurrentIndex(1);
    EXPECT_EQ(currentName(), u"A"_s);
    VT_WAIT_FOR(currentName() == u"B"_s);
}

TEST_F(PageState, AnIndexPastTheGroupsSelectsNothing)
{
    setGroups({ u"A"_s, u"B"_s });
    setCurrentName(u"B"_s);
    ProxyGroupTabs tabs;
    tabs.setContext(context.get());
    tabs.selectGroupAt(2);
    tabs.selectGroupAt(-1);
    EXPECT_EQ(currentName(), u"B"_s);
    tabs.selectGroupAt(0);
    EXPECT_EQ(currentName(), u"A"_s);
}

TEST_F(PageState, StartButtonFollowsTheRunningStateAfterTheFrame)
{
    StartButtonAnimation button;
    button.setContext(context.get());
    EXPECT_FALSE(button.isStart());
    EXPECT_EQ(button.progress(), 0.0);

    container->runTimeProvider.set(1000);
    EXPECT_TRUE(button.isStart());
    EXPECT_FALSE(button.running());
    VT_WAIT_FOR(button.running());
    VT_WAIT_FOR(!button.running());
    EXPECT_DOUBLE_EQ(button.progress(), 1.0);
    EXPECT_DOUBLE_EQ(button.value(), 1.0);

    // The button flips first; the report of the same state starts nothing.
    button.setIsStart(false);
    button.run(false);
    VT_WAIT_FOR(!button.running());
    container->runTimeProvider.set(std::nullopt);
    QTest::qWait(50);
    EXPECT_FALSE(button.running());
    EXPECT_DOUBLE_EQ(button.progress(), 0.0);

    // Reported while the button is not shown: it goes back to the stopped end.
    button.setShown(false);
    container->runTimeProvider.set(2000);
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(button.progress(), 0.0);
}

} // namespace
