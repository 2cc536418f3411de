// The proxies page's group tabs over a fresh state container.
#include "WaitFor.h"
#include "shell/ProxyGroupTabs.h"
#include "shell/ShellContext.h"
#include "store/ProviderContainer.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture with one profile, id 1, made current. Group names and the current name go in through the
// container's providers, so the tabs under test learn of them as state changes.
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
        // The callback returns a changed copy, so the update arrives as a new value and not as an
        // edit in place.
        container->updateProfile(1, [name](const Profile& p) {
            Profile next = p;
            next.currentGroupName = name;
            return next;
        });
    }
    QString currentName() const
    {
        const auto& profile = container->currentProfileProvider.value();
        // No profile and a profile without a current group both read as an empty string here.
        return profile ? profile->currentGroupName.value_or(QString()) : QString();
    }

    // Declared before the context, which got this raw pointer through the services: members go in
    // reverse order, so the context is destroyed first.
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
    // New Group objects with the same names in the same order: the names are compared, not the
    // objects.
    setGroups({ u"A"_s, u"B"_s, u"C"_s });
    EXPECT_EQ(tabs.rebuilds(), 1);

    // A new order rebuilds, starting on the current group's new position.
    setGroups({ u"C"_s, u"A"_s, u"B"_s });
    EXPECT_EQ(tabs.rebuilds(), 2);
    // C was at 2 and is now at 0.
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
    // The tab falls back to 0 at once, but the profile keeps its old name until the deferred
    // write.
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
    // Two groups make 0 and 1 valid, so 2 is the first index past the end and -1 is what empty
    // tabs report.
    tabs.selectGroupAt(2);
    tabs.selectGroupAt(-1);
    EXPECT_EQ(currentName(), u"B"_s);
    tabs.selectGroupAt(0);
    // No wait here: a direct call writes the name at once, where setCurrentIndex defers it.
    EXPECT_EQ(currentName(), u"A"_s);
}

} // namespace
