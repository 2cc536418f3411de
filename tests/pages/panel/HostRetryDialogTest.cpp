// The host discovery failure card on an app-wide overlay layer: a barrier
// that does not close it, Try Again busy for at least 800 ms, Cancel while a
// retry runs, and one card at a time.
#include "ItemTree.h"
#include "ManualClock.h"
#include "PageHarness.h"
#include "WaitFor.h"

#include "common/ClockWait.h"
#include "components/OverlayRoute.h"
#include "components/PageClock.h"
#include "pages/panel/home/HostRetryDialog.h"
#include "components/AppTexts.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

class HostRetryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scene.load(pageUnderLayer("import QtQuick", ""), u"qrc:/test/Scene.qml"_s, QSizeF(720, 692)));
        ASSERT_TRUE(m_scene.overlays);
        installPageClock(m_scene.engine, m_clock);
    }

    // A retry that answers after the wait on the page's clock; counts its runs.
    HostRetryModel::Retry retryAnswering(bool found, std::chrono::milliseconds delay)
    {
        return [this, found, delay] { return answerAfter(m_clock, delay, found, m_retries, m_answered); };
    }
    // Its own frame holds what it needs: a closed card drops the retry while it waits.
    static QCoro::Task<bool> answerAfter(Clock& clock, std::chrono::milliseconds delay, bool found, int& retries, bool& answered)
    {
        ++retries;
        ClockWait wait(clock, delay);
        co_await wait;
        answered = true;
        co_return found;
    }

    QQuickItem* card() const { return findItem(m_scene.window.contentItem(), u"HostRetryDialog"_s); }
    QQuickItem* inCard(const QString& name) const { return findItem(card(), name); }
    bool busy() const { return card() && card()->property("model").value<HostRetryModel*>()->busy(); }

    ManualClock m_clock;
    PageScene m_scene;
    int m_retries = 0;
    bool m_answered = false;
};

TEST_F(HostRetryDialogTest, TryAgainStaysBusyAtLeast800MsThenCloses)
{
    showHostRetryDialog(retryAnswering(true, 0ms));
    VT_WAIT_FOR(card() && card()->isVisible());
    EXPECT_EQ(m_scene.overlays->top()->barrierDismissible(), false);
    EXPECT_EQ(m_scene.overlays->top()->enterDuration(), 250);
    // A tap beside the card does nothing.
    QTest::mouseClick(&m_scene.window, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m_scene.overlays->count(), 1);

    m_scene.click(inCard(u"retryButton"_s));
    EXPECT_TRUE(busy());
    EXPECT_FALSE(inCard(u"retryButton"_s)->isEnabled());
    // A second tap while busy runs nothing.
    m_scene.click(inCard(u"retryButton"_s));
    m_clock.advance(799ms);
    EXPECT_TRUE(busy()) << "the host was found at once";
    EXPECT_EQ(m_scene.overlays->count(), 1);
    m_clock.advance(1ms);
    EXPECT_EQ(m_scene.overlays->count(), 0);
    VT_WAIT_FOR(!card());
    EXPECT_EQ(m_retries, 1);
    VT_WAIT_FOR(!isHostRetryDialogShowing());
}

TEST_F(HostRetryDialogTest, NothingFoundLeavesTheCardToTryAgain)
{
    showHostRetryDialog(retryAnswering(false, 100ms));
    VT_WAIT_FOR(card() && card()->isVisible());
    m_scene.click(inCard(u"retryButton"_s));
    EXPECT_TRUE(busy());
    m_clock.advance(300ms);
    EXPECT_TRUE(m_answered);
    EXPECT_TRUE(busy()) << "busy for the 800 ms although the answer came";
    VT_WAIT_FOR(inCard(u"retryIcon"_s)->rotation() != 0.0);
    m_clock.advance(500ms);
    EXPECT_FALSE(busy());
    EXPECT_TRUE(inCard(u"retryButton"_s)->isEnabled());
    EXPECT_EQ(inCard(u"retryIcon"_s)->rotation(), 0.0);
    EXPECT_TRUE(isHostRetryDialogShowing());
    m_scene.click(inCard(u"retryButton"_s));
    EXPECT_EQ(m_retries, 2);
    m_clock.advance(800ms);
    EXPECT_FALSE(busy());
    m_scene.click(inCard(u"cancelButton"_s));
    VT_WAIT_FOR(!card());
}

TEST_F(HostRetryDialogTest, CancelDuringARetryClosesAtOnce)
{
    showHostRetryDialog(retryAnswering(true, 600ms));
    // The hook fires again while the card is up: still one card.
    showHostRetryDialog(retryAnswering(true, 600ms));
    VT_WAIT_FOR(card() && card()->isVisible());
    EXPECT_EQ(m_scene.overlays->count(), 1);
    m_scene.click(inCard(u"retryButton"_s));
    m_scene.click(inCard(u"cancelButton"_s));
    VT_WAIT_FOR(!card());
    VT_WAIT_FOR(!isHostRetryDialogShowing());
    m_clock.advance(800ms);
    EXPECT_TRUE(m_answered);
    EXPECT_EQ(m_clock.pendingAlarms(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_scene.overlays->count(), 0);
    EXPECT_EQ(m_retries, 1);
}

TEST_F(HostRetryDialogTest, CancelLeavesACardAboveItAlone)
{
    showHostRetryDialog(retryAnswering(true, 0ms));
    VT_WAIT_FOR(card() && card()->isVisible());
    HostRetryModel* model = card()->property("model").value<HostRetryModel*>();
    OverlayRoute::Options above;
    auto* other = new OverlayRoute(above, nullptr);
    m_scene.overlays->push(other);
    model->cancel();
    EXPECT_EQ(m_scene.overlays->count(), 2);
    other->close();
    model->cancel();
    VT_WAIT_FOR(m_scene.overlays->count() == 0);
}

} // namespace
