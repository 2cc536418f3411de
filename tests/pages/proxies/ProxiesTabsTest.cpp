// The proxies page's group tabs over a real state: they are rebuilt only when
// the shown names change and start on the current group (the first when it is
// not shown); a rebuild never stores a group, only the user's choice does.
#include "PageHarness.h"
#include "TempHome.h"
#include "WaitFor.h"

#include "pages/main/proxies/ProxiesViewModel.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantorel::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class ProxiesTabs : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_state = std::make_unique<StoredPageState>(home());
        Profile profile;
        profile.id = 1;
        m_state->container.profilesProvider.set({ profile });
        m_state->container.currentProfileIdProvider.set(1);
    }

    void setGroups(const QStringList& names)
    {
        QList<Group> groups;
        for (const QString& name : names) {
            Group group;
            group.name = name;
            // As the core reports a shown group: rule mode shows only those.
            group.hidden = false;
            groups.append(group);
        }
        m_state->container.groupsProvider.set(groups);
    }
    void setCurrentName(const QString& name)
    {
        m_state->container.updateProfile(1, [name](const Profile& p) {
            Profile next = p;
            next.currentGroupName = name;
            return next;
        });
    }
    QString currentName() const
    {
        const auto& profile = m_state->container.currentProfileProvider.value();
        return profile ? profile->currentGroupName.value_or(QString()) : QString();
    }
    std::unique_ptr<ProxiesViewModel> makeModel()
    {
        auto model = std::make_unique<ProxiesViewModel>();
        ProxiesPageServices services;
        services.controller = &m_state->controller;
        model->attach(services);
        return model;
    }

    std::unique_ptr<StoredPageState> m_state;
};

TEST_F(ProxiesTabs, RebuiltOnlyWhenTheNamesChangeAndStartedOnTheCurrentGroup)
{
    setGroups({ u"A"_s, u"B"_s, u"C"_s });
    setCurrentName(u"B"_s);
    auto model = makeModel();
    EXPECT_EQ(model->groupNames(), (QStringList { u"A"_s, u"B"_s, u"C"_s }));
    EXPECT_EQ(model->currentIndex(), 1);
    // What the change queued (the cards' refresh after the frame) has run: a store it made would show.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(currentName(), u"B"_s);

    // The current group alone changed: the same tabs, now on C.
    setCurrentName(u"C"_s);
    EXPECT_EQ(model->currentIndex(), 2);
    setGroups({ u"A"_s, u"B"_s, u"C"_s });
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(currentName(), u"C"_s);

    // A new order starts on the current group's new place.
    setGroups({ u"C"_s, u"A"_s, u"B"_s });
    EXPECT_EQ(model->currentIndex(), 0);
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(currentName(), u"C"_s);

    setGroups({});
    EXPECT_TRUE(model->groupNames().isEmpty());
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(currentName(), u"C"_s);
}

TEST_F(ProxiesTabs, AGroupThatIsNotShownShowsTheFirstAndKeepsTheStoredGroup)
{
    setGroups({ u"A"_s, u"B"_s });
    setCurrentName(u"Gone"_s);
    auto model = makeModel();
    EXPECT_EQ(model->currentIndex(), 0);
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(currentName(), u"Gone"_s);

    // The names shrink under the current group (a search): the tabs show the
    // first, the profile keeps its group, and it is back when shown again.
    setCurrentName(u"B"_s);
    setGroups({ u"A"_s });
    EXPECT_EQ(model->currentIndex(), 0);
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(currentName(), u"B"_s);
    setGroups({ u"A"_s, u"B"_s });
    EXPECT_EQ(model->currentIndex(), 1);

    // The user's choice is what stores.
    EXPECT_TRUE(model->chooseGroup(u"A"_s));
    EXPECT_EQ(currentName(), u"A"_s);
}

} // namespace
} // namespace vantorel::test
