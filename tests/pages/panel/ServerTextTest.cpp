// What the account service and the subscription name is shown as typed on
// the signed-in pages: alert and announcement titles, the plan, node names
// and the toast of a failed sync, each holding an image tag towards a port
// that counts connections and a bold tag.
#include "MarkupTrap.h"
#include "PanelShellFixture.h"

#include "pages/panel/account/PanelAccountModel.h"
#include "pages/panel/home/PanelHomeModel.h"
#include "profiles/ProfileList.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class ServerText : public PanelShellTest {
protected:
    void SetUp() override
    {
        PanelShellTest::SetUp();
        signIn();
        Profile profile = newProfileWithId(7, u"wProxy"_s);
        m_container.profilesProvider.set({ profile });
        m_container.currentProfileIdProvider.set(profile.id);
    }
    void setMarkedNodes()
    {
        Group main;
        main.name = u"Nodes"_s;
        main.all = { Proxy { m_trap.text(u"Tokyo"_s), u"Shadowsocks"_s, {} }, Proxy { u"Osaka"_s, u"Vmess"_s, {} } };
        main.now = main.all.first().name;
        m_container.groupsProvider.set({ main });
    }
    QQuickItem* window() const { return m_scene->window.contentItem(); }

    MarkupTrap m_trap;
};

TEST_F(ServerText, HomeAlertAndNodeChip)
{
    setMarkedNodes();
    m_server->setAlert(Json { { "title", m_trap.utf8(u"Alert"_s) }, { "context", "Plain words" } });
    showPage(u"home/PanelHomePage.qml"_s);
    m_clock.advance(std::chrono::milliseconds(PanelHomeModel::kAlertDelayMs));
    VT_WAIT_FOR(inWindow(u"PanelAlertPopup"_s));
    VT_WAIT_FOR(textOf(u"nodeText"_s) == m_trap.text(u"Tokyo"_s));
    EXPECT_EQ(textOf(u"alertTitle"_s), m_trap.text(u"Alert"_s));
    EXPECT_EQ(m_trap.expectShownAsTyped(window()), 2);
}

TEST_F(ServerText, AnnouncementTitles)
{
    m_server->setNotices(Json::array({ { { "id", 1 }, { "title", m_trap.utf8(u"Notice"_s) }, { "content", "Hello" } } }));
    showPage(u"account/AnnouncementsPage.qml"_s);
    VT_WAIT_FOR(inWindow(u"announcementTitle"_s));
    EXPECT_EQ(textOf(u"announcementTitle"_s), m_trap.text(u"Notice"_s));
    EXPECT_EQ(m_trap.expectShownAsTyped(window()), 1);
}

TEST_F(ServerText, PlanNameAndTheToastOfAFailedSync)
{
    setPlan(m_trap.text(u"Plan"_s), u"2099-12-31 23:59:59"_s);
    showPage(u"account/AccountTabView.qml"_s);
    auto* account = m_page->findChild<PanelAccountModel*>();
    VT_WAIT_FOR(textOf(u"planName"_s) == m_trap.text(u"Plan"_s));
    VT_WAIT_FOR(account == nullptr || !account->syncing());

    m_server->setBehaviour(u"sync"_s, { standin::AccountServer::Mode::Failure, 0, m_trap.text(u"Paused"_s), 1 });
    click(u"refreshButton"_s);
    VT_WAIT_FOR(toasts().contains(m_trap.text(u"Paused"_s)));
    EXPECT_EQ(m_trap.expectShownAsTyped(window()), 2);
}

TEST_F(ServerText, NodeListRows)
{
    setMarkedNodes();
    showPage(u"home/PanelNodeListPage.qml"_s);
    VT_WAIT_FOR(findItem(m_page.get(), u"nodeRow"_s));
    EXPECT_GE(m_trap.expectShownAsTyped(window()), 1);
}

} // namespace
