// The host discovery failure card on an app-wide overlay layer: a barrier
// that does not close it, Try Again busy for at least 800 ms, Cancel while a
// retry runs, and one card at a time.
#include "ItemTree.h"
#include "PageHarness.h"
#include "WaitFor.h"

#include "components/OverlayRoute.h"
#include "pages/panel/home/HostRetryDialog.h"
#include "components/AppTexts.h"

#include <QElapsedTimer>
#include <QTimer>

#include <qcorotimer.h>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class HostRetryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scene.load(pageUnderLayer("import QtQuick", ""), u"qrc:/test/Scene.qml"_s, QSizeF(720, 692)));
        ASSERT_TRUE(m_scene.overlays);
    }

    // A retry that answers after the wait; counts its runs.
    HostRetryModel::Retry retryAnswering(bool found, int milliseconds)
    {
        return [this, found, milliseconds]() -> QCoro::Task<bool> {
            ++m_retries;
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(milliseconds);
            co_await wait;
            m_answered = true;
            co_return found;
        };
    }

    QQuickItem* card() const { return findItem(m_scene.window.contentItem(), u"HostRetryDialog"_s); }
    QQuickItem* inCard(const QString& name) const { return findItem(card(), name); }
    bool busy() const { return card() && card()->property("model").value<HostRetryModel*>()->busy(); }

    PageScene m_scene;
    int m_retries = 0;
    bool m_answered = false;
};

TEST_F(HostRetryDialogTest, TryAgainStaysBusyAtLeast800MsThenCloses)
{
    showHostRetryDialog(retryAnswering(true, 0));
    VT_WAIT_FOR(card() && card()->isVisible());
    EXPECT_EQ(m_scene.overlays->top()->barrierDismissible(), false);
    EXPECT_EQ(m_scene.overlays->top()->enterDuration(), 250);
    // A tap beside the card does nothing.
    QTest::mouseClick(&m_scene.window, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(50);
    ASSERT_TRUE(card());

    QElapsedTimer clock;
    clock.start();
    m_scene.click(inCard(u"retryButton"_s));
    EXPECT_TRUE(busy());
    EXPECT_FALSE(inCard(u"retryButton"_s)->isEnabled());
    // A second tap while busy runs nothing.
    m_scene.click(inCard(u"retryButton"_s));
    VT_WAIT_FOR(!card());
    EXPECT_GE(clock.elapsed(), 790);
    EXPECT_EQ(m_retries, 1);
    VT_WAIT_FOR(!isHostRetryDialogShowing());
}

TEST_F(HostRetryDialogTest, NothingFoundLeavesTheCardToTryAgain)
{
    showHostRetryDialog(retryAnswering(false, 100));
    VT_WAIT_FOR(card() && card()->isVisible());
    m_scene.click(inCard(u"retryButton"_s));
    VT_WAIT_FOR(busy());
    QTest::qWait(200);
    EXPECT_TRUE(busy()) << "busy for the 800 ms although the answer came";
    EXPECT_NE(inCard(u"retryIcon"_s)->rotation(), 0.0);
    VT_WAIT_FOR(!busy());
    EXPECT_TRUE(inCard(u"retryButton"_s)->isEnabled());
    EXPECT_EQ(inCard(u"retryIcon"_s)->rotation(), 0.0);
    EXPECT_TRUE(isHostRetryDialogShowing());
    m_scene.click(inCard(u"retryButton"_s));
    VT_WAIT_FOR(m_retries == 2);
    VT_WAIT_FOR(!busy());
    m_scene.click(inCard(u"cancelButton"_s));
    VT_WAIT_FOR(!card());
}

TEST_F(HostRetryDialogTest, CancelDuringARetryClosesAtOnce)
{
    showHostRetryDialog(retryAnswering(true, 600));
    // The hook fires again while the card is up: still one card.
    showHostRetryDialog(retryAnswering(true, 600));
    VT_WAIT_FOR(card() && card()->isVisible());
    EXPECT_EQ(m_scene.overlays->count(), 1);
    m_scene.click(inCard(u"retryButton"_s));
    m_scene.click(inCard(u"cancelButton"_s));
    VT_WAIT_FOR(!card());
    VT_WAIT_FOR(!isHostRetryDialogShowing());
    VT_WAIT_FOR(m_answered);
    QTest::qWait(50);
    EXPECT_EQ(m_scene.overlays->count(), 0);
    EXPECT_EQ(m_retries, 1);
}

TEST_F(HostRetryDialogTest, CancelLeavesACardAboveItAlone)
{
    showHostRetryDialog(retryAnswering(true, 0));
    VT_WAIT_FOR(card() && card()->isVisible());
    HostRetryModel* model = card()->property("model").value<HostRetryModel*>();
    OverlayRoute::Options above;
    auto* other = new OverlayRoute(above, nullptr);
    m_scene.overlays->push(other);
    model->cancel();
    QTest::qWait(50);
    EXPECT_EQ(m_scene.overlays->count(), 2);
    other->close();
    model->cancel();
    VT_WAIT_FOR(m_scene.overlays->count() == 0);
}

} // namespace
