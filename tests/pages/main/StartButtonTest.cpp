// The start button: one session call per burst of presses, with the last state.
#include "WaitFor.h"
#include "DashboardFixture.h"
#include "pages/main/MainPageServices.h"
#include "pages/main/StartButtonModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace vantorel;
using namespace vantorel::test;

namespace {

// A profile is set before the model is attached, because the button is not available without one.
class StartButton : public DashboardFixture {
protected:
    void SetUp() override
    {
        Profile profile;
        profile.id = 1;
        container->profilesProvider.set({ profile });
        MainPageServices services;
        services.controller = &controller;
        services.debouncer = &debouncer;
        model.attach(services);
    }
    StartButtonModel model;
};

// The look changes with each press, but the session call waits. The second press replaces the
// pending first one, so start then stop gives one call, with false for stop.
TEST_F(StartButton, StartThenStopWithin300MsMakesOneStopCall)
{
    ASSERT_TRUE(model.available());
    model.press();
    EXPECT_TRUE(model.running());
    model.press();
    EXPECT_FALSE(model.running());
    EXPECT_TRUE(debouncer.isWaiting(FunctionTag::updateStatus));
    VT_WAIT_FOR_MS(!debouncer.isWaiting(FunctionTag::updateStatus), 2000);
    ASSERT_EQ(actions.calls.size(), 1);
    EXPECT_FALSE(actions.calls[0].first);
    // Not initialised yet: the call asks for the first start.
    EXPECT_TRUE(actions.calls[0].second);
}

TEST_F(StartButton, FollowsASessionStartedElsewhere)
{
    QSignalSpy running(&model, &StartButtonModel::runningChanged);
    // Setting a run time is enough to count as started. The value is in milliseconds, so 1000
    // reads as 00:00:01, and the change is signalled once.
    container->runTimeProvider.set(1000);
    EXPECT_TRUE(container->isStartProvider.value());
    EXPECT_TRUE(model.running());
    EXPECT_EQ(running.count(), 1);
    EXPECT_EQ(model.runTimeText(), u"00:00:01"_qs);
}

TEST_F(StartButton, NoProfileMeansNoButton)
{
    container->profilesProvider.set({});
    EXPECT_FALSE(model.available());
    // Without a profile a press is ignored, so nothing is left waiting in the debouncer.
    model.press();
    EXPECT_FALSE(debouncer.isWaiting(FunctionTag::updateStatus));
}

} // namespace
