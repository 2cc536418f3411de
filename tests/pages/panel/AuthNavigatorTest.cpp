// The sign-in flow's own navigator: the login page first, the register and
// reset pages above it, back (key or the page's own) returning to the login
// page, and a page's back doing nothing once another page lies above it.
#include "PageHarness.h"
#include "WaitFor.h"

#include "pages/panel/auth/AuthRoutes.h"

#include <QQmlComponent>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(AuthRoutes, UnknownNamesShowTheLoginPage)
{
    EXPECT_TRUE(AuthRoutes::sourceOf(u"/auth/register"_s).toString().endsWith(u"/PanelRegisterPage.qml"_s));
    EXPECT_TRUE(AuthRoutes::sourceOf(u"/auth/forgot"_s).toString().endsWith(u"/PanelResetPasswordPage.qml"_s));
    for (const QString& name : { u"/auth/login"_s, u"/auth/other"_s, u""_s, u"/auth/register/"_s })
        EXPECT_TRUE(AuthRoutes::sourceOf(name).toString().endsWith(u"/PanelLoginPage.qml"_s)) << name.toStdString();
}

class AuthNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scene.load("import QtQuick\nItem {}\n", u"qrc:/test/Scene.qml"_s, QSizeF(720, 692)));
        QQmlComponent component(&scene.engine, AuthRoutes::navigatorSource());
        navigator = qobject_cast<QQuickItem*>(component.create());
        ASSERT_TRUE(navigator) << component.errorString().toStdString();
        navigator->setParentItem(scene.root.get());
        navigator->setSize(QSizeF(720, 692));
        navigator->forceActiveFocus();
    }
    void TearDown() override { delete navigator; }

    QQuickItem* current() const { return qvariant_cast<QQuickItem*>(navigator->property("currentItem")); }
    QString currentName() const { return current() ? current()->objectName() : QString(); }
    int depth() const { return navigator->property("depth").toInt(); }
    void open(const QString& route) { QMetaObject::invokeMethod(navigator, "open", Q_ARG(QString, route)); }

    test::PageScene scene;
    QQuickItem* navigator = nullptr;
};

TEST_F(AuthNavigatorTest, BackReturnsToTheLoginPage)
{
    EXPECT_EQ(currentName(), u"PanelLoginPage"_s);
    EXPECT_EQ(depth(), 1);
    // Back on the login page leaves everything as it is.
    QTest::keyClick(&scene.window, Qt::Key_Escape);
    EXPECT_EQ(depth(), 1);

    QQuickItem* login = current();
    open(u"/auth/register"_s);
    EXPECT_EQ(currentName(), u"PanelRegisterPage"_s);
    EXPECT_EQ(current()->property("routeName").toString(), u"/auth/register"_s);
    QTest::keyClick(&scene.window, Qt::Key_Escape);
    VT_WAIT_FOR(depth() == 1);
    // The login page below stayed the same page.
    EXPECT_EQ(current(), login);

    open(u"/auth/forgot"_s);
    EXPECT_EQ(currentName(), u"PanelResetPasswordPage"_s);
    QMetaObject::invokeMethod(current(), "backRequested");
    VT_WAIT_FOR(depth() == 1);
    EXPECT_EQ(currentName(), u"PanelLoginPage"_s);
}

TEST_F(AuthNavigatorTest, APageBelowTheTopCannotCloseIt)
{
    open(u"/auth/register"_s);
    QQuickItem* registerPage = current();
    open(u"/auth/forgot"_s);
    EXPECT_EQ(depth(), 3);
    QMetaObject::invokeMethod(registerPage, "backRequested");
    ASSERT_TRUE(test::runQueuedCalls());
    EXPECT_EQ(depth(), 3);
    EXPECT_EQ(currentName(), u"PanelResetPasswordPage"_s);
}

} // namespace
