// The requests page's state: one refresh per burst, newest first, the cap of
// the state's list, and a search that narrows the list while it refreshes.
#include "MonitorFixture.h"

#include "WaitFor.h"

#include "pages/main/monitors/RequestsViewModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace vantorel::test {
namespace {

class RequestsViewModelTest : public MonitorTest {
protected:
    // Only seven ids come up, r0 to r6: requests 0 and 7 are both r0. The host holds the full
    // number, so the tests tell rows apart by it.
    void pushRequest(int n, const QString& chain = u"DIRECT"_s)
    {
        TrackerInfo info;
        // The core may report one id twice; rows are told apart by arrival.
        info.id = u"r"_s + QString::number(n % 7);
        info.metadata.network = u"tcp"_s;
        info.metadata.host = u"host-"_s + QString::number(n) + u".example"_s;
        info.metadata.destinationPort = u"443"_s;
        info.chains = {chain};
        push(m_container->requestsProvider, info);
    }
};

TEST_F(RequestsViewModelTest, ABurstOfAHundredRefreshesOnceNewestFirst)
{
    RequestsViewModel model;
    // Checks the model's signals and indexes at each change and aborts the run on the first
    // inconsistency.
    QAbstractItemModelTester tester(model.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Set up before attach, so a reset at any point of the test would count. Rows have to come in
    // as changes to the list, not by replacing it.
    QSignalSpy resets(model.rows(), &QAbstractItemModel::modelAboutToBeReset);
    model.attach(services());
    EXPECT_TRUE(model.empty());
    // Made after attach, so it counts only what the burst causes.
    QSignalSpy shown(&model, &RequestsViewModel::shownChanged);
    for (int i = 0; i < 100; ++i)
        pushRequest(i);
    // Stops one millisecond short, so the next step hits the exact end of the window.
    m_clock.advance(std::chrono::milliseconds(RequestsViewModel::kRefreshWindowMs - 1));
    EXPECT_TRUE(model.empty()) << "nothing before the window ends";
    m_clock.advance(std::chrono::milliseconds(1));
    VT_WAIT_FOR(model.rows()->rowCount() == 100);
    EXPECT_EQ(m_clock.pendingAlarms(), 0) << "no refresh to come";
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(model.rows()->at(0).metadata.host, u"host-99.example"_s);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(RequestsViewModelTest, PastTheCapTheOldestGoAndASearchKeepsNarrowingWhileRefreshing)
{
    // Every tenth request has the Tokyo chain, 100 of the 1000.
    for (int i = 0; i < 1000; ++i)
        pushRequest(i, i % 10 == 0 ? u"🇯🇵 Tokyo 01"_s : u"DIRECT"_s);
    RequestsViewModel model;
    QAbstractItemModelTester tester(model.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.attach(services());
    ASSERT_EQ(model.rows()->rowCount(), 1000);

    model.appendSearchKeyword(u"🇯🇵 Tokyo 01"_s);
    EXPECT_TRUE(model.searching());
    EXPECT_EQ(model.searchText(), u"🇯🇵 Tokyo 01"_s);
    // Checked without a wait: the search narrows the rows within the call.
    EXPECT_EQ(model.rows()->rowCount(), 100);

    for (int i = 1000; i < 1010; ++i)
        pushRequest(i, u"🇯🇵 Tokyo 01"_s);
    endRefreshWindow();
    // The cap drops requests 0 to 9, and of those only 0 has the Tokyo chain. So 100 - 1 + 10 =
    // 109 are left.
    VT_WAIT_FOR(model.rows()->rowCount() == 109);
    EXPECT_EQ(model.state().query, u"🇯🇵 Tokyo 01"_s) << "the refresh keeps the query";
    EXPECT_EQ(model.rows()->at(0).metadata.host, u"host-1009.example"_s);

    // Closing the search shows all of them again: the ten oldest went at the cap.
    model.toggleSearch();
    EXPECT_FALSE(model.searching());
    EXPECT_EQ(model.searchText(), QString());
    ASSERT_EQ(model.rows()->rowCount(), 1000);
    // Requests 10 to 1009 remain, newest first, so the last row is number 10.
    EXPECT_EQ(model.rows()->at(999).metadata.host, u"host-10.example"_s);
}

TEST_F(RequestsViewModelTest, ASecondChipJoinsTheSearchTextAndBothMustBeFound)
{
    TrackerInfo both;
    both.id = u"a"_s;
    both.chains = {u"Auto Select"_s, u"🇯🇵 Tokyo 01"_s};
    // A copy that differs only in id and chains, so just the second chip can separate the two.
    TrackerInfo one = both;
    one.id = u"b"_s;
    one.chains = {u"Auto Select"_s};
    push(m_container->requestsProvider, both);
    push(m_container->requestsProvider, one);
    RequestsViewModel model;
    model.attach(services());
    model.appendSearchKeyword(u"Auto Select"_s);
    EXPECT_EQ(model.rows()->rowCount(), 2);
    model.appendSearchKeyword(u"🇯🇵 Tokyo 01"_s);
    EXPECT_EQ(model.searchText(), u"Auto Select 🇯🇵 Tokyo 01"_s);
    ASSERT_EQ(model.rows()->rowCount(), 1);
    EXPECT_EQ(model.rows()->at(0).id, u"a"_s);
}

} // namespace
} // namespace vantorel::test
