// The register and reset-password pages against the account service
// stand-in: the form follows the configuration, the checks run in order,
// registration signs in or returns to login, the e-mail code's countdown, and
// a reset password that signs in.
#include "PanelPageFixture.h"

#include "pages/panel/auth/EmailCodeFormModel.h"
#include "pages/panel/auth/EmailCodeSender.h"
#include "pages/panel/auth/PanelRegisterModel.h"
#include "pages/panel/auth/PanelResetPasswordModel.h"

#include <QDir>
#include <QImage>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using ServerMode = standin::AccountServer::Mode;

namespace {

class RegisterPage : public PanelPageTest {
protected:
    void SetUp() override
    {
        PanelPageTest::SetUp();
        useBaseUrl();
    }
    void openRegister()
    {
        showNavigator();
        QMetaObject::invokeMethod(m_navigator, "open", Q_ARG(QString, u"/auth/register"_s));
        // The name shows that the new page is current, and settled() that it has come to rest;
        // typing earlier could reach the page being left.
        VT_WAIT_FOR(page()->objectName() == u"PanelRegisterPage"_s && settled());
    }
    PanelRegisterModel* form() const { return model<PanelRegisterModel>(); }
    // type() adds to what a field holds, so this expects empty fields, as on a page just opened.
    // To correct a value later, the tests set the field's text directly.
    void fill(const QString& email, const QString& password, const QString& confirm)
    {
        type(u"emailField"_s, email);
        type(u"passwordField"_s, password);
        type(u"confirmField"_s, confirm);
    }
    void submitAndExpect(const QString& toast)
    {
        press(u"registerButton"_s);
        VT_WAIT_FOR(toastShown(toast));
        VT_WAIT_FOR(!form()->submitting());
        dismissToasts();
    }
};

TEST_F(RegisterPage, WithoutACodeTheNewAccountSignsIn)
{
    // Until the configuration is known the code is asked for.
    EXPECT_TRUE(PanelRegisterModel().codeInUse());
    server().setConfigValue(u"isEmailVerify"_s, 0);
    openRegister();
    // The row is shown until the configuration arrives and says 0, so its disappearance also tells
    // that the answer has been handled.
    VT_WAIT_FOR(!inPage(u"codeRow"_s)->isVisible());
    EXPECT_EQ(m_session->loadCachedAppConfig()->isEmailVerify, 0);

    // One password ends in a blank, the other does not. They still count as equal, and the ten
    // characters without the blank are what is sent.
    fill(u"new@example.com"_s, u"longpass12 "_s, u"longpass12"_s);
    EXPECT_FALSE(inPage(u"mismatch"_s)->isVisible());
    EXPECT_EQ(form()->strength(), 5);
    press(u"registerButton"_s);
    VT_WAIT_FOR(m_finished.size() == 1);
    VT_WAIT_FOR(toastShown(u"注册成功，正在登录…"_s));
    const auto* sent = lastReceived(u"register"_s);
    ASSERT_TRUE(sent);
    EXPECT_FALSE(sent->params.contains("email_code"));
    EXPECT_FALSE(sent->params.contains("invite_code"));
    EXPECT_FALSE(sent->params.contains("safeVersion"));
    EXPECT_EQ(sent->params.value("password", ""), "longpass12");
    EXPECT_TRUE(server().userByToken(m_finished.first()));
    EXPECT_EQ(heard(u"login"_s), 1);
}

TEST_F(RegisterPage, ChecksRunInOrder)
{
    server().setConfigValue(u"isInviteForce"_s, 1);
    openRegister();
    // Without this wait the first submissions could run before the page knows that an invite is
    // needed.
    VT_WAIT_FOR(form()->inviteRequired());
    EXPECT_TRUE(inPage(u"codeRow"_s)->isVisible());

    // The form starts with several faults at once: no code, no invite, a bad address, different
    // passwords and a password of six characters. Each submission names one of them, and
    // correcting just that one brings up the next, which proves the order.
    fill(u"bad-address"_s, u"short1"_s, u"other"_s);
    EXPECT_TRUE(inPage(u"mismatch"_s)->isVisible());
    submitAndExpect(u"Please fill in all required fields"_s);
    type(u"codeField"_s, u"123456"_s);
    submitAndExpect(u"Please enter the invite code"_s);
    type(u"inviteField"_s, u"INV1"_s);
    submitAndExpect(u"Invalid email format"_s);
    findItem(inPage(u"emailField"_s), u"authField"_s)->setProperty("text", u"new@example.com"_s);
    submitAndExpect(u"Passwords do not match"_s);
    // Both are now short1, so the mismatch is gone and the length of 6, below 8, is left as the
    // last fault.
    findItem(inPage(u"confirmField"_s), u"authField"_s)->setProperty("text", u"short1"_s);
    EXPECT_FALSE(inPage(u"mismatch"_s)->isVisible());
    submitAndExpect(u"密码长度至少为 8 位"_s);
    EXPECT_EQ(heard(u"register"_s), 0);

    findItem(inPage(u"passwordField"_s), u"authField"_s)->setProperty("text", u"longenough"_s);
    findItem(inPage(u"confirmField"_s), u"authField"_s)->setProperty("text", u"longenough"_s);
    press(u"registerButton"_s);
    VT_WAIT_FOR(m_finished.size() == 1);
    const auto* sent = lastReceived(u"register"_s);
    EXPECT_EQ(sent->params.value("email_code", ""), "123456");
    EXPECT_EQ(sent->params.value("invite_code", ""), "INV1");
}

// The sign-in after registering takes the token whatever the status says.
TEST_F(RegisterPage, ATokenUnderAFailingStatusSignsIn)
{
    server().setConfigValue(u"isEmailVerify"_s, 0);
    server().setLoginShape(standin::AccountServer::LoginShape::TokenInFailure);
    openRegister();
    VT_WAIT_FOR(!inPage(u"codeRow"_s)->isVisible());
    fill(u"new@example.com"_s, u"longpass12"_s, u"longpass12"_s);
    press(u"registerButton"_s);
    VT_WAIT_FOR(m_finished.size() == 1);
    EXPECT_TRUE(server().userByToken(m_finished.first()));
}

TEST_F(RegisterPage, AFailedSignInAfterRegisteringReturnsToLogin)
{
    openRegister();
    server().setBehaviour(u"login"_s, { ServerMode::Failure, 0, u"locked"_s, -1 });
    fill(u"new@example.com"_s, u"longpass12"_s, u"longpass12"_s);
    type(u"codeField"_s, u"123456"_s);
    press(u"registerButton"_s);
    VT_WAIT_FOR(toastShown(u"注册成功，请登录"_s));
    // The register page is still there when the toast appears and gives way to login, depth 1, a
    // little later, so this check has to come before the wait.
    EXPECT_EQ(m_navigator->property("depth").toInt(), 2);
    VT_WAIT_FOR(m_navigator->property("depth").toInt() == 1);
    EXPECT_TRUE(m_finished.isEmpty());

    // A refused registration shows the service's reason and stays.
    dismissToasts();
    QMetaObject::invokeMethod(m_navigator, "open", Q_ARG(QString, u"/auth/register"_s));
    VT_WAIT_FOR(settled());
    // The address was registered in the first half of this test, so the service now refuses it.
    fill(u"new@example.com"_s, u"longpass12"_s, u"longpass12"_s);
    type(u"codeField"_s, u"123456"_s);
    submitAndExpect(u"Email already registered"_s);
    EXPECT_EQ(m_navigator->property("depth").toInt(), 2);
}

TEST_F(RegisterPage, SendCountsDownAfterASuccessOnly)
{
    openRegister();
    EmailCodeSender* sender = form()->codeSender();
    press(u"sendButton"_s);
    VT_WAIT_FOR(toastShown(u"Please enter your email"_s));
    dismissToasts();
    type(u"emailField"_s, u"user@example"_s);
    press(u"sendButton"_s);
    VT_WAIT_FOR(toastShown(u"Invalid email format"_s));
    dismissToasts();
    EXPECT_EQ(heard(u"sendEmailVerify"_s), 0);

    type(u"emailField"_s, u".com"_s);
    server().setBehaviour(u"sendEmailVerify"_s, { ServerMode::Failure, 0, u"Too many"_s, 1 });
    press(u"sendButton"_s);
    VT_WAIT_FOR(toastShown(u"Too many"_s));
    VT_WAIT_FOR(!sender->sendingCode());
    EXPECT_EQ(sender->countdown(), 0);
    EXPECT_TRUE(inPage(u"sendButton"_s)->isEnabled());
    dismissToasts();

    server().setBehaviour(u"sendEmailVerify"_s, { ServerMode::Normal, 300, {}, 1 });
    press(u"sendButton"_s);
    // Caught while the request is under way: the button is already disabled by the running
    // request, before the countdown begins.
    VT_WAIT_FOR(sender->sendingCode());
    EXPECT_FALSE(inPage(u"sendButton"_s)->isEnabled());
    VT_WAIT_FOR(toastShown(u"验证码已发送，请查收邮件"_s));
    EXPECT_EQ(sender->countdown(), 60);
    EXPECT_EQ(inPage(u"sendButton"_s)->property("text").toString(), u"60s"_s);
    EXPECT_FALSE(inPage(u"sendButton"_s)->isEnabled());
    // The countdown runs in real time, a second a step, so the limit leaves room for a late tick.
    VT_WAIT_FOR_MS(sender->countdown() == 59, 2500);
    EXPECT_EQ(inPage(u"sendButton"_s)->property("text").toString(), u"59s"_s);
    EXPECT_EQ(lastReceived(u"sendEmailVerify"_s)->params.value("email", ""), "user@example.com");
    // A press while it counts down sends nothing.
    dismissToasts();
    const int sentBefore = requestsSent();
    press(u"sendButton"_s);
    EXPECT_EQ(requestsSent(), sentBefore);
    EXPECT_EQ(heard(u"sendEmailVerify"_s), 2);
}

TEST_F(RegisterPage, Screenshot)
{
    openRegister();
    // The confirmation lacks the last character, so the picture includes the mismatch hint.
    fill(u"new@example.com"_s, u"longpass12"_s, u"longpass1"_s);
    const QImage shot = m_scene->window.grabWindow();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QDir(QStringLiteral(VANTOREL_BINARY_DIR)).filePath(u"panel-register.png"_s)));
}

// Reuses the setup and field helpers of RegisterPage for the other route. submitAndExpect() does
// not fit these tests: it waits on form(), the register page's model, so they wait on reset()
// themselves.
class ResetPage : public RegisterPage {
protected:
    void openReset()
    {
        showNavigator();
        QMetaObject::invokeMethod(m_navigator, "open", Q_ARG(QString, u"/auth/forgot"_s));
        VT_WAIT_FOR(page()->objectName() == u"PanelResetPasswordPage"_s && settled());
    }
    PanelResetPasswordModel* reset() const { return model<PanelResetPasswordModel>(); }
};

TEST_F(ResetPage, ANewPasswordWithBlanksSignsInWithoutThem)
{
    openReset();
    type(u"emailField"_s, u"user@example.com"_s);
    type(u"codeField"_s, u"123456"_s);
    // The blanks sit on opposite ends, so the two texts are equal only after trimming; both are
    // sent as the twelve characters between.
    type(u"passwordField"_s, u" fresh-pass-9"_s);
    type(u"confirmField"_s, u"fresh-pass-9 "_s);
    press(u"resetButton"_s);
    VT_WAIT_FOR(toastShown(u"密码重置成功，请重新登录"_s));
    const auto* sent = lastReceived(u"forgetPassword"_s);
    EXPECT_EQ(sent->params.value("password", ""), "fresh-pass-9");
    EXPECT_EQ(sent->params.value("password_confirmation", ""), "fresh-pass-9");
    EXPECT_FALSE(sent->params.contains("safeVersion"));
    // Unlike registration, a reset leads back to the login page at depth 1; the token comes from
    // the sign-in the user makes there.
    VT_WAIT_FOR(m_navigator->property("depth").toInt() == 1 && settled());
    dismissToasts();

    // The login page signs in with what the user typed, blanks and all.
    type(u"emailField"_s, u"user@example.com"_s);
    type(u"passwordField"_s, u" fresh-pass-9 "_s);
    press(u"loginButton"_s);
    VT_WAIT_FOR(m_finished.size() == 1);
}

TEST_F(ResetPage, FailuresShowTheirReason)
{
    openReset();
    type(u"emailField"_s, u"user@example.com"_s);
    type(u"codeField"_s, u"123456"_s);
    // Seven characters, one short of the minimum. The eight of seven777 below pass the check, so
    // the request goes out.
    type(u"passwordField"_s, u"seven77"_s);
    type(u"confirmField"_s, u"seven77"_s);
    press(u"resetButton"_s);
    VT_WAIT_FOR(toastShown(u"密码长度至少为 8 位"_s));
    dismissToasts();
    EXPECT_EQ(heard(u"forgetPassword"_s), 0);

    findItem(inPage(u"passwordField"_s), u"authField"_s)->setProperty("text", u"seven777"_s);
    findItem(inPage(u"confirmField"_s), u"authField"_s)->setProperty("text", u"seven777"_s);
    // Covers the next request; the later press with 000000 reaches the service's own check of the
    // code.
    server().setBehaviour(u"forgetPassword"_s, { ServerMode::HttpError, 0, {}, 1 });
    press(u"resetButton"_s);
    VT_WAIT_FOR(toastShown(u"网络请求失败: HTTP status 500"_s));
    VT_WAIT_FOR(!reset()->submitting());
    dismissToasts();
    findItem(inPage(u"codeField"_s), u"authField"_s)->setProperty("text", u"000000"_s);
    press(u"resetButton"_s);
    VT_WAIT_FOR(toastShown(u"Incorrect email code"_s));
    EXPECT_EQ(m_navigator->property("depth").toInt(), 2);
}

// One sender serves both pages; only the words of a failed request are the page's own.
TEST_F(ResetPage, AFailedCodeRequestIsWordedByItsPage)
{
    server().setBehaviour(u"sendEmailVerify"_s, { ServerMode::HttpError, 0, {}, -1 });
    const struct {
        QString route;
        QString pageName;
        QString toast;
    } cases[] = {
        { u"/auth/forgot"_s, u"PanelResetPasswordPage"_s, u"网络请求失败: HTTP status 500"_s },
        { u"/auth/register"_s, u"PanelRegisterPage"_s, u"网络错误: HTTP status 500"_s },
    };
    showNavigator();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route.toStdString());
        QMetaObject::invokeMethod(m_navigator, "open", Q_ARG(QString, c.route));
        VT_WAIT_FOR(page()->objectName() == c.pageName && settled());
        // Asked for by the type that fits both pages' models, so one loop body serves either page.
        // The sender is fetched after each opening because it is reached through the current
        // page's model.
        EmailCodeSender* sender = model<EmailCodeFormModel>()->codeSender();
        type(u"emailField"_s, u"user@example.com"_s);
        press(u"sendButton"_s);
        VT_WAIT_FOR(toastShown(c.toast));
        VT_WAIT_FOR(!sender->sendingCode());
        EXPECT_EQ(sender->countdown(), 0);
        EXPECT_TRUE(inPage(u"sendButton"_s)->isEnabled());
        dismissToasts();
        press(u"backButton"_s);
        VT_WAIT_FOR(m_navigator->property("depth").toInt() == 1 && settled());
    }
    EXPECT_EQ(heard(u"sendEmailVerify"_s), 2);
}

} // namespace
