// The store pages against the account service stand-in: the plan list, the
// purchase with its coupon, methods, confirmations, order, sheet, checkout
// and paid check, and the shop web page in a headless web engine. Links
// leave through a recording opener; the return to the first route and the
// syncs are recorded.
#include "MarkupTrap.h"
#include "PanelPageFixture.h"

#include "account/AccountSession.h"
#include "components/MessageDialogModel.h"
#include "components/OverlayStack.h"
#include "components/Theme.h"
#include "pages/panel/store/OnlineStoreModel.h"
#include "pages/panel/store/StorePurchaseModel.h"
#include "pages/panel/store/StoreRoutes.h"
#include "pages/panel/store/StoreWebModel.h"

#include "l10n/AppLocalizations.h"

#include <QDir>
#include <QImage>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using ServerMode = standin::AccountServer::Mode;

namespace {

// Looks the texts up anew at each call, so expectations follow the language in force at that
// moment. One check below compares with an English literal instead.
l10n::AppLocalizations texts() { return l10n::AppLocalizations::current(); }

class StorePages : public PanelPageTest {
protected:
    // The login comes first because its answer supplies both the cached user and the token that is
    // saved. The cached config gives the "$" seen in the expected prices. The resend setting of 3
    // at 20 ms keeps the unfinished-order test short: one request plus three resends.
    void SetUp() override
    {
        PanelPageTest::SetUp();
        useBaseUrl();
        const Json answer = waitForTask(m_api->login(u"user@example.com"_s, u"secret-pass-1"_s));
        ASSERT_TRUE(m_session->cacheUserInfo(answer));
        waitForTask(m_session->saveAuthToken(QString::fromStdString(answer["token"].get<std::string>())));
        m_session->saveAppConfigCache(Json { { "currency_symbol", "$" }, { "panelType", "v2board" } });
        m_api->setSaveOrderResend(3, std::chrono::milliseconds(20));
    }
    // The page goes before the base class tears down what it was built on. As a member of this
    // derived class it would otherwise live until the fixture's destructor, after TearDown has
    // finished.
    void TearDown() override
    {
        m_page.reset();
        PanelPageTest::TearDown();
    }

    // The body has no suspension point, so the count rises at the call itself and the task is
    // already finished when the caller awaits it.
    QCoro::Task<void> recordSync()
    {
        ++m_syncs;
        co_return;
    }

    // Builds a new scene and puts one store page into it, with the recording services in place
    // before the page is created. A failed ASSERT in here returns from this helper and not from
    // the test, which is why tests check the model pointer they get afterwards.
    void open(StorePage which, const QVariantMap& properties = {}, Theme* theme = nullptr)
    {
        m_scene = std::make_unique<PageScene>();
        // The theme has to be installed in the engine before the page is created, so that the
        // first bindings already read it.
        if (theme)
            Theme::install(m_scene->engine, theme);
        PanelPageServices s = services();
        // The three callbacks are what tell a finished payment from a closed web page: the first
        // two follow a payment, the last one follows the closing of a shop that was shown.
        s.popToFirstRoute = [this] { ++m_poppedToFirst; };
        s.syncAfterPayment = [this] { return recordSync(); };
        s.syncAndRequestPanelRefresh = [this] { ++m_quietSyncs; };
        installPanelPageServices(m_scene->engine, s);
        ASSERT_TRUE(m_scene->load(pageUnderLayer("import QtQuick", ""), u"qrc:/test/Scene.qml"_s, QSizeF(720, 760)));
        QQmlComponent component(&m_scene->engine, storePageSource(which));
        // The properties are handed over at creation, so the page has its plan from the start. The
        // cast gives null when creation fails, and the next line then prints the component's
        // errors.
        m_page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        ASSERT_TRUE(m_page) << component.errorString().toStdString();
        // This sets the visual parent and leaves ownership with m_page, so resetting m_page is how
        // a test closes the page.
        m_page->setParentItem(m_scene->root->childItems().first());
        m_page->setSize(QSizeF(720, 760));
    }
    // The page exposes its model as a property. The result is null when the property is missing or
    // holds another type, and the page keeps ownership of the model.
    template <class Model> Model* model() const { return m_page->property("model").value<Model*>(); }
    // Unlike items(), this does not test visibility here, so tests that care add isVisible()
    // themselves.
    QQuickItem* item(const QString& name) const { return findItem(m_page.get(), name); }
    // Gathers the visible matches in the order itemsBelow walks them. Tests rely on that order to
    // pair index 0 with the first plan card, index 1 with the second and so on.
    QList<QQuickItem*> items(const QString& name) const
    {
        QList<QQuickItem*> found;
        for (QQuickItem* i : itemsBelow(m_page.get()))
            if (i->objectName() == name && i->isVisible())
                found.append(i);
        return found;
    }
    // Waits up to five seconds and prints the toasts that were there when the text does not come.
    // Dismissing at the end matters when the same text is expected twice in a row: a leftover
    // toast would satisfy the second wait at once.
    void waitToast(const QString& text)
    {
        const bool shown = QTest::qWaitFor([&] { return toastShown(text); }, 5000);
        ASSERT_TRUE(shown) << toasts().join(u" | "_s).toStdString() << " instead of " << text.toStdString();
        dismissToasts();
    }
    // Waits for the top overlay to finish entering, for leaving overlays to be gone and for the
    // page to come to rest, so the image does not catch a half-run animation.
    void screenshot(const QString& name)
    {
        if (OverlayRoute* top = m_scene->overlays->top()) {
            ASSERT_TRUE(waitUntilEntered(top));
        }
        ASSERT_TRUE(waitUntilExited(m_scene->overlays));
        ASSERT_TRUE(waitUntilSettled(m_page.get()));
        const QString dir = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots";
        // QImage::save does not create missing directories, so the folder is made first.
        QDir().mkpath(dir);
        const QImage image = m_scene->window.grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(dir + u'/' + name));
    }

    // A purchase page of the stand-in's plan, its methods loaded.
    StorePurchaseModel* openPurchase(const Json& plan, Theme* theme = nullptr)
    {
        open(StorePage::purchase, { { u"plan"_s, jsonToVariantMap(plan) } }, theme);
        auto* purchase = model<StorePurchaseModel>();
        // A null model is passed on to the caller, whose ASSERT then ends the test.
        if (purchase) {
            purchase->setReturnDelay(50);
            // The wait ends when loading ends, whether it succeeded or not. The test of the failed
            // method list depends on that and reads methodsError() straight afterwards.
            EXPECT_TRUE(QTest::qWaitFor([purchase] { return !purchase->methodsLoading(); }, 5000));
        }
        return purchase;
    }
    // Prices are in hundredths, so 2000 is $20.00. Id 2 is the plan the signed-in account already
    // has, so buying it by the month raises no question, while basicPlan() does.
    static Json proPlan() { return { { "id", 2 }, { "name", "Pro" }, { "month_price", 2000 }, { "reset_price", 0 } }; }
    // Three priced periods make three period options: $10.00 a month, $96.00 a year and $5.00 for
    // the reset. The coupon test computes its savings from these.
    static Json basicPlan()
    {
        return { { "id", 1 }, { "name", "Basic" }, { "month_price", 1000 }, { "year_price", 9600 }, { "reset_price", 500 } };
    }

    std::unique_ptr<QQuickItem> m_page;
    // Counts returns to the first route, the last visible step of a completed payment. Tests wait
    // for it before they look at the syncs and toasts.
    int m_poppedToFirst = 0;
    int m_syncs = 0;
    // Kept apart from m_syncs so that a test can tell the refresh after closing the shop from the
    // sync after a payment.
    int m_quietSyncs = 0;
};

TEST_F(StorePages, PlanListMarksTheCurrentPlanAndOpensThePurchase)
{
    // The three entries differ on purpose: a price in hundredths with list markup, a price given
    // as text under another key with a line break, and an entry with nothing but an id.
    server().setPlans(Json::array({
        { { "id", 1 }, { "name", "Basic" }, { "content", "<ul><li>- 100 GB</li><li>&bull;x</li></ul>" }, { "month_price", 1000 } },
        { { "id", 2 }, { "name", "Pro" }, { "content", "Fast<br>• Many nodes" }, { "monthly", "20" } },
        { { "id", 3 } },
    }));
    open(StorePage::online);
    auto* store = model<OnlineStoreModel>();
    VT_WAIT_FOR(!store->loading());
    EXPECT_EQ(heard(u"shop"_s), 1);
    EXPECT_EQ(lastReceived(u"shop"_s)->params["safeVersion"], "3.0");
    const QVariantList plans = store->plans();
    ASSERT_EQ(plans.size(), 3);
    // Tags split the content into lines and a leading "- " or "• " is dropped, so "- 100 GB"
    // becomes "100 GB". The entity in "&bull;x" is not decoded and therefore stays as text.
    EXPECT_EQ(plans[0].toMap()[u"lines"_s].toStringList(), (QStringList { u"100 GB"_s, u"&bull;x"_s }));
    EXPECT_EQ(plans[1].toMap()[u"lines"_s].toStringList(), (QStringList { u"Fast"_s, u"Many nodes"_s }));
    // A plan without a name is still listed, under the fallback name.
    EXPECT_EQ(plans[2].toMap()[u"name"_s].toString(), texts().panelPlanUnknown());
    VT_WAIT_FOR(items(u"planName"_s).size() == 3);
    // The cached plan is Pro: its card alone has the badge and says Renew.
    EXPECT_EQ(items(u"currentBadge"_s).size(), 1);
    // The labels are read from the buttons' content items in card order, which shows that the
    // wording belongs to the second card and not merely that it occurs somewhere.
    QStringList labels;
    for (QQuickItem* button : items(u"selectButton"_s))
        labels.append(button->property("contentItem").value<QQuickItem*>()->property("text").toString());
    EXPECT_EQ(labels, (QStringList { texts().panelPlanSelect(), texts().panelPlanRenew2(), texts().panelPlanSelect() }));

    m_scene->click(items(u"selectButton"_s)[0]);
    ASSERT_EQ(m_pushed.size(), 1);
    EXPECT_EQ(m_pushed[0].first, storePageSource(StorePage::purchase));
    // The plan travels to the purchase page with its raw price, 1000, not with a formatted text,
    // because that page does its own calculation.
    EXPECT_EQ(m_pushed[0].second[u"plan"_s].toMap()[u"month_price"_s].toInt(), 1000);
}

// Plan and payment method names are shown as typed.
TEST_F(StorePages, PlanAndMethodNamesShowAsTyped)
{
    // The trap wraps a name in text that would look different if an item rendered it as markup. It
    // also serves to count the items that show it unchanged.
    MarkupTrap trap;
    const Json plan = { { "id", 1 }, { "name", trap.utf8(u"Plan"_s) }, { "month_price", 1000 } };
    server().setPlans(Json::array({ plan }));
    open(StorePage::online);
    VT_WAIT_FOR(items(u"planName"_s).size() == 1);
    EXPECT_EQ(items(u"planName"_s)[0]->property("text").toString(), trap.text(u"Plan"_s));
    EXPECT_EQ(trap.expectShownAsTyped(m_page.get()), 1);

    // Set before the purchase page opens, since that page asks for the methods on opening. Two
    // hits are then the least to expect: the plan's name and the method's.
    server().setPaymentMethods(Json::array({ { { "id", 1 }, { "name", trap.utf8(u"Card"_s) } } }));
    openPurchase(plan);
    EXPECT_GE(trap.expectShownAsTyped(m_page.get()), 2);
}

TEST_F(StorePages, AFailedFirstLoadSaysSoAndALaterOneKeepsTheList)
{
    server().setBehaviour(u"shop"_s, { ServerMode::Failure, 0, u"Shop closed"_s, 1 });
    open(StorePage::online);
    auto* store = model<OnlineStoreModel>();
    VT_WAIT_FOR(!store->loading());
    EXPECT_EQ(store->errorText(), u"Shop closed"_s);
    VT_WAIT_FOR(item(u"errorView"_s)->isVisible());
    m_scene->click(item(u"retryButton"_s));
    VT_WAIT_FOR(!store->loading() && store->plans().size() == 2);
    EXPECT_EQ(store->errorText(), QString());

    // A failed refresh keeps what was there and says so in a toast.
    server().setBehaviour(u"shop"_s, { ServerMode::NotJson, 0, {}, 1 });
    m_scene->click(item(u"refreshButton"_s));
    waitToast(texts().panelLoadFailed());
    EXPECT_EQ(store->plans().size(), 2);
    EXPECT_EQ(store->errorText(), QString());
}

TEST_F(StorePages, OnlyTheNewestLoadShows)
{
    open(StorePage::online);
    auto* store = model<OnlineStoreModel>();
    VT_WAIT_FOR(!store->loading());
    // The first refresh is answered late with the old list, the second at once.
    server().setBehaviour(u"shop"_s, { ServerMode::Normal, 400, {}, 1 });
    store->load();
    VT_WAIT_FOR(heard(u"shop"_s) == 2);
    Json newer = Json::array();
    newer.push_back(Json { { "id", 9 }, { "name", "New" } });
    server().setPlans(newer);
    store->load();
    VT_WAIT_FOR(store->plans().size() == 1);
    // The spinner follows the newest load; the older answer changes nothing.
    EXPECT_FALSE(store->loading());
    // Waits for the delayed answer to arrive and be handled. Without this the last checks would
    // run before the older answer had a chance to overwrite the list.
    ASSERT_TRUE(answersHandled());
    EXPECT_EQ(heard(u"shop"_s), 3);
    EXPECT_FALSE(store->loading());
    ASSERT_EQ(store->plans().size(), 1);
    EXPECT_EQ(store->plans()[0].toMap()[u"name"_s].toString(), u"New"_s);
}

TEST_F(StorePages, CouponFieldAndButtonsAreTheAppsOwnInTheDarkTheme)
{
    // The mode is switched before the page exists, so the comparison is with colours the page
    // received at creation and not with a later change.
    Theme theme(nullptr);
    ThemeProps props = theme.themeProps();
    props.themeMode = ThemeMode::dark;
    theme.setThemeProps(props);
    auto* purchase = openPurchase(basicPlan(), &theme);
    ASSERT_TRUE(purchase);
    QQuickItem* field = item(u"couponField"_s);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("color").value<QColor>(), theme.onSurface());
    EXPECT_EQ(field->property("font").value<QFont>().pixelSize(), theme.bodyLarge().pixelSize());
    for (const QString& name : { u"applyButton"_s, u"payMethod_0"_s }) {
        QQuickItem* button = item(name);
        ASSERT_TRUE(button) << name.toStdString();
        QQuickItem* label = findItem(button, u"buttonLabel"_s);
        ASSERT_TRUE(label) << name.toStdString();
        EXPECT_EQ(label->property("color").value<QColor>(), theme.onPrimary()) << name.toStdString();
        EXPECT_EQ(label->property("font").value<QFont>().pixelSize(), theme.labelLarge().pixelSize());
    }
    // The ring stands in for the label while the coupon is checked.
    server().setBehaviour(u"couponCheck"_s, { ServerMode::Normal, 400, {}, 1 });
    purchase->setCouponText(u"FIVE"_s);
    m_scene->click(item(u"applyButton"_s));
    VT_WAIT_FOR(purchase->checkingCoupon());
    EXPECT_TRUE(findItem(item(u"applyButton"_s), u"buttonRing"_s)->isVisible());
    // The label is still there while the ring shows but has alpha 0, so visibility alone would not
    // reveal the change.
    EXPECT_EQ(findItem(item(u"applyButton"_s), u"buttonLabel"_s)->property("color").value<QColor>().alpha(), 0);
    VT_WAIT_FOR(!purchase->checkingCoupon());
    dismissToasts();
    screenshot(u"store-purchase-dark.png"_s);
}

// Follows one coupon field through its outcomes: nothing entered, a percentage, a fixed amount, a
// refusal, an unreadable answer and a status that is almost right. The page is kept from the
// percentage on, so each step also checks that the earlier saving is replaced or removed.
TEST_F(StorePages, CouponsSaveOnTheSelectedPeriod)
{
    auto* purchase = openPurchase(basicPlan());
    ASSERT_TRUE(purchase);
    EXPECT_EQ(purchase->title(), texts().panelSelectedPlan(u"Basic"_s));
    {
        // Without a name the title falls back to a general one. The literal in the second check
        // pins the English wording, so this test needs the English texts to be in force.
        Json unnamed = basicPlan();
        unnamed.erase("name");
        auto* other = openPurchase(unnamed);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->title(), texts().panelSelectedPlan(texts().panelSubscriptionPlan()));
        EXPECT_EQ(other->title(), u"Selected Data Plan"_s);
        // Opening a page replaces the one before it, so the first pointer no longer names the page
        // under test and has to be taken again.
        purchase = openPurchase(basicPlan());
    }
    ASSERT_EQ(purchase->periodOptions().size(), 3);
    EXPECT_EQ(purchase->selectedPeriodKey(), u"month_price"_s);
    EXPECT_EQ(purchase->periods()[1].toMap()[u"price"_s].toString(), u"$ 96"_s);

    // With no code entered the page answers by itself, and the count of zero shows that no request
    // was made.
    purchase->applyCoupon();
    waitToast(texts().panelEnterCouponFirst());
    EXPECT_EQ(heard(u"couponCheck"_s), 0);

    // The spaces around the code are trimmed before it is sent. HALF takes 50% of the monthly
    // 1000, which is 500 and shows as $5.00.
    purchase->setCouponText(u" HALF "_s);
    purchase->applyCoupon();
    // No message from the service: no saving in the toast.
    waitToast(texts().panelCouponValid());
    EXPECT_EQ(lastReceived(u"couponCheck"_s)->params["code"], "HALF");
    EXPECT_EQ(lastReceived(u"couponCheck"_s)->params["plan_id"], 1);
    EXPECT_EQ(purchase->couponSavedText(), texts().panelCouponSaved(u"$5.00"_s));
    // The percentage follows the period chosen after the check.
    purchase->selectPeriod(u"year_price"_s);
    EXPECT_EQ(purchase->couponSavedText(), texts().panelCouponSaved(u"$48.00"_s));

    // A fixed coupon does not scale: the yearly period is still selected, yet the saving is $5.00.
    // Here the service sends a message, so the toast carries it with the saving attached.
    purchase->setCouponText(u"FIVE"_s);
    purchase->applyCoupon();
    waitToast(u"Coupon FIVE applied  -$5.00"_s);
    EXPECT_EQ(purchase->couponSavedText(), texts().panelCouponSaved(u"$5.00"_s));

    // A refused code has to clear the saving of the earlier one, or the page would go on showing a
    // reduction that no longer applies.
    purchase->setCouponText(u"NOPE"_s);
    purchase->applyCoupon();
    waitToast(u"Invalid coupon"_s);
    EXPECT_EQ(purchase->couponSavedText(), QString());

    server().setBehaviour(u"couponCheck"_s, { ServerMode::NotJson, 0, {}, 1 });
    purchase->applyCoupon();
    waitToast(texts().panelNetworkError());
    EXPECT_FALSE(purchase->checkingCoupon());

    // Only a status of exactly 1 is a success: 1.5 is not.
    purchase->setCouponText(u"HALF"_s);
    server().setBehaviour(u"couponCheck"_s, { ServerMode::Plain, 0, {}, 1 });
    // Converted to an integer, 1.5 would become 1 and pass, so this value catches a comparison
    // that truncates first.
    server().setAnswerMember(u"couponCheck"_s, u"status"_s, 1.5);
    purchase->applyCoupon();
    waitToast(u"Coupon invalid"_s);
    EXPECT_EQ(purchase->couponSavedText(), QString());
}

TEST_F(StorePages, MethodsWithTheirFeesOrTheFailureWithRetry)
{
    // Covers the forms a fee can take. A fixed 100 is $1.00 and joins the percentage, a percentage
    // may arrive as the text "2.5", and a method with neither shows that it has no fee. The second
    // entry also lacks a name.
    server().setPaymentMethods(Json::array({ { { "id", 1 }, { "name", "Card" }, { "handling_fee_fixed", 100 },
                                                 { "handling_fee_percent", 2 } },
        { { "id", "alipay" }, { "handling_fee_percent", "2.5" } }, { { "id", 3 }, { "name", "Balance" } } }));
    server().setBehaviour(u"paymentMethod"_s, { ServerMode::Failure, 0, {}, 1 });
    auto* purchase = openPurchase(proPlan());
    EXPECT_EQ(purchase->methodsError(), u"failed"_s);
    VT_WAIT_FOR(item(u"methodsError"_s)->isVisible());
    m_scene->click(item(u"methodsRetry"_s));
    VT_WAIT_FOR(purchase->methods().size() == 3);
    QStringList fees;
    for (const QVariant& method : purchase->methods())
        fees.append(method.toMap()[u"name"_s].toString() + u" | "_s + method.toMap()[u"feeText"_s].toString());
    EXPECT_EQ(fees, (QStringList { u"Card | 手续费: $1.00 + 2.0%"_s, texts().panelUnknownPayment() + u" | 手续费: 2.5%"_s,
                        u"Balance | "_s + texts().panelNoFee() }));
}

// Replaces the page's dialog with a recording function, so the wording of the question and the
// effect of a refusal can be checked without clicks.
TEST_F(StorePages, TheQuestionsBeforeAnOrderAndACancelSendsNothing)
{
    QStringList asked;
    bool answer = false;
    // Both variables are captured by reference, so setting answer to true later changes what the
    // installed function replies. The question is taken by value because a coroutine keeps its own
    // copy of such a parameter.
    const auto confirm = [&asked, &answer](QString question) -> QCoro::Task<bool> {
        asked.append(question);
        co_return answer;
    };
    auto* purchase = openPurchase(basicPlan());
    purchase->setConfirm(confirm);
    purchase->pay(0);
    VT_WAIT_FOR(asked.size() == 1);
    EXPECT_EQ(asked[0], texts().panelOverwritePlanConfirm());
    purchase->selectPeriod(u"reset_price"_s);
    purchase->pay(0);
    VT_WAIT_FOR(asked.size() == 2);
    EXPECT_EQ(asked[1], texts().panelResetPackageConfirm());
    // Zero requests proves something only after outstanding work has been handled, hence the wait
    // before the count.
    ASSERT_TRUE(answersHandled());
    EXPECT_EQ(heard(u"saveOrder"_s), 0);

    // The current plan again asks nothing, except for its reset pack.
    m_page.reset();
    purchase = openPurchase(proPlan());
    purchase->setConfirm(confirm);
    EXPECT_EQ(purchase->purchaseWarning(), std::nullopt);
    purchase->selectPeriod(u"reset_price"_s);
    EXPECT_TRUE(purchase->purchaseWarning());
    answer = true;
    // The argument is the position in the list of payment methods, not a method id. With the
    // question now answered yes, this is the first call in the test that reaches the service.
    purchase->pay(1);
    VT_WAIT_FOR(heard(u"saveOrder"_s) == 1);
    EXPECT_EQ(lastReceived(u"saveOrder"_s)->params["period"], "reset_price");
}

TEST_F(StorePages, ThePurchaseQuestionIsAnsweredWithItsOwnButtons)
{
    auto* purchase = openPurchase(basicPlan());
    ASSERT_TRUE(purchase);
    // Returns the content only if the topmost overlay is a message dialog, so another overlay on
    // top is not taken for the question.
    const auto question = [this]() -> QQuickItem* {
        OverlayRoute* top = m_scene->overlays->top();
        return top && qobject_cast<MessageDialogModel*>(top->model()) ? top->content() : nullptr;
    };
    m_scene->click(item(u"payMethod_0"_s));
    VT_WAIT_FOR(question());
    auto* dialog = qobject_cast<MessageDialogModel*>(m_scene->overlays->top()->model());
    EXPECT_EQ(dialog->title(), texts().panelPurchaseConfirmTitle());
    ASSERT_TRUE(purchase->purchaseWarning());
    EXPECT_EQ(dialog->message(), *purchase->purchaseWarning());
    // The click aims at the button's position, so the dialog has to finish its entrance first.
    ASSERT_TRUE(waitUntilEntered(m_scene->overlays->top()));
    m_scene->click(findItem(question(), u"cancel"_s));
    VT_WAIT_FOR(m_scene->overlays->count() == 0);
    ASSERT_TRUE(answersHandled());
    EXPECT_EQ(heard(u"saveOrder"_s), 0);

    m_scene->click(item(u"payMethod_0"_s));
    VT_WAIT_FOR(question());
    ASSERT_TRUE(waitUntilEntered(m_scene->overlays->top()));
    m_scene->click(findItem(question(), u"confirm"_s));
    VT_WAIT_FOR(heard(u"saveOrder"_s) == 1);
    EXPECT_EQ(lastReceived(u"saveOrder"_s)->params["period"], "month_price");
}

// Goes through the two requests that stand between the tap and the sheet, saving the order and
// reading its details. A failure of either must end in a toast with the sheet still closed.
TEST_F(StorePages, OrderCreationFailures)
{
    auto* purchase = openPurchase(proPlan());
    // -1 past the bound: the order was not made.
    server().setBehaviour(u"saveOrder"_s, { ServerMode::Pending, 0, {}, -1 });
    purchase->pay(0);
    waitToast(texts().panelOrderCreateFailed());
    // One first request and the three resends allowed in SetUp make four.
    EXPECT_EQ(heard(u"saveOrder"_s), 4);
    EXPECT_FALSE(purchase->creatingOrder());
    // The count of -1 does not run out by itself, so the behaviour has to be removed before the
    // next case.
    server().clearBehaviours();

    server().setBehaviour(u"saveOrder"_s, { ServerMode::Failure, 0, u"Plan sold out"_s, 1 });
    purchase->pay(0);
    waitToast(u"Plan sold out"_s);
    // From here the order is saved and its details fail. A failure with an empty message shows
    // "failed", an unreadable answer shows the network text.
    server().setBehaviour(u"orderDetail"_s, { ServerMode::Failure, 0, QString(), 1 });
    purchase->pay(0);
    waitToast(u"failed"_s);
    server().setBehaviour(u"orderDetail"_s, { ServerMode::NotJson, 0, {}, 1 });
    purchase->pay(0);
    waitToast(texts().panelNetworkErrorRetry());
    server().setBehaviour(u"saveOrder"_s, { ServerMode::NotJson, 0, {}, 1 });
    purchase->pay(0);
    waitToast(texts().panelNetworkErrorRetry());

    EXPECT_FALSE(purchase->sheetVisible());

    // A page closed while the service answers -1 stops the resending.
    m_api->setSaveOrderResend(50, std::chrono::milliseconds(60));
    server().setBehaviour(u"saveOrder"_s, { ServerMode::Pending, 0, {}, -1 });
    const int before = heard(u"saveOrder"_s);
    purchase->pay(0);
    // heard() counts from the start of the test, so the earlier total is subtracted. Two more
    // requests mean that at least one resend has already happened.
    VT_WAIT_FOR(heard(u"saveOrder"_s) >= before + 2);
    m_page.reset();
    const int atClose = heard(u"saveOrder"_s);
    // The account layer spaces its resends on a timer of its own, which no
    // test clock reaches: a pause of several spacings shows that none followed.
    QTest::qWait(300);
    // One request may already have been on its way when the page closed, so one more is tolerated.
    // With resending still active, 300 ms at 60 ms spacing would bring about five.
    EXPECT_LE(heard(u"saveOrder"_s), atClose + 1);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(StorePages, SheetCheckoutAndPaidCheck)
{
    // The discount and the balance each get a row of their own in the sheet. The surplus is text
    // and not a number, and no row comes of it.
    server().setOrderDetailExtras({ { "discount_amount", 1000 }, { "balance_amount", 500 }, { "surplus_amount", "x" } });
    server().setPaymentMethods(Json::array({ { { "id", 1 }, { "name", "Card" }, { "handling_fee_fixed", 100 },
        { "handling_fee_percent", 2 } } }));
    auto* purchase = openPurchase(proPlan());
    purchase->pay(0);
    VT_WAIT_FOR(purchase->sheetVisible());
    EXPECT_FALSE(purchase->creatingOrder());
    const QString trade = purchase->pendingTradeNo().value_or(QString());
    QVariantMap sheet = purchase->sheet();
    EXPECT_EQ(sheet[u"subtitle"_s].toString(), u"Pro · "_s + texts().panelPeriodMonthly());
    // 20.00 + 1% ... fixed 1.00 + 2 % of 20.00 = 1.40.
    EXPECT_EQ(sheet[u"amount"_s].toString(), u"$21.40"_s);
    QStringList rows;
    for (const QVariant& row : sheet[u"rows"_s].toList())
        rows.append(row.toMap()[u"label"_s].toString() + u" "_s + row.toMap()[u"value"_s].toString());
    // The original price is rebuilt from the parts: 20.00 to pay, 10.00 discount and 5.00 balance
    // give $35.00. The fee is taken on the 20.00 and not on the 35.00.
    EXPECT_EQ(rows, (QStringList { texts().panelRowPaymentMethod() + u" Card"_s,
                        texts().panelRowOriginalPrice() + u" $35.00"_s, texts().panelRowDiscount() + u" -$10.00"_s,
                        texts().panelRowAccountDeduction() + u" -$5.00"_s, texts().panelRowPaymentFee() + u" +$1.40"_s }));
    EXPECT_EQ(sheet[u"payText"_s].toString(), texts().panelProceedToPay(u"$21.40"_s));

    // The link opens in the browser and the sheet stays for the paid check.
    purchase->checkout();
    VT_WAIT_FOR(!purchase->paying() && m_opened.size() == 1);
    EXPECT_EQ(m_opened[0], QUrl(server().baseUrl() + u"/pay/"_s + trade));
    EXPECT_TRUE(purchase->sheetVisible());
    // An empty link and a link that is no web address have different texts. Nothing reaches the
    // opener in these three rounds, so the count below still stands at the one good link.
    for (const auto& [link, message] : { std::pair { u""_s, texts().panelPaymentLinkEmpty() },
             std::pair { u"javascript:alert(1)"_s, texts().panelOpenPaymentFailed() },
             std::pair { u"file:///etc/passwd"_s, texts().panelOpenPaymentFailed() } }) {
        server().setCheckoutLink(link);
        purchase->checkout();
        waitToast(message);
    }
    EXPECT_EQ(m_opened.size(), 1);

    // One check per tap; a sealed paid answer counts.
    purchase->checkPaid();
    // The second call comes while the first is still running and is ignored, which leaves a single
    // request.
    purchase->checkPaid();
    waitToast(texts().panelPaymentNotDetected());
    EXPECT_EQ(heard(u"checkTrade"_s), 1);
    server().setCheckTradeSealed(true);
    server().markPaid(trade);
    purchase->checkPaid();
    // The return to the first route is the step to wait for: by then the sync has been counted and
    // the success toast is still up.
    VT_WAIT_FOR(m_poppedToFirst == 1);
    EXPECT_EQ(m_syncs, 1);
    EXPECT_TRUE(toastShown(texts().panelPaymentSuccess()));
}

TEST_F(StorePages, PayLaterKeepsTheOrderAndAFreeOrderCompletesAtOnce)
{
    auto* purchase = openPurchase(proPlan());
    purchase->pay(0);
    VT_WAIT_FOR(purchase->sheetVisible());
    const auto trade = purchase->pendingTradeNo();
    purchase->payLater();
    EXPECT_FALSE(purchase->sheetVisible());
    // Putting the payment off hides the sheet and keeps the order number, and no checkout request
    // is made.
    EXPECT_EQ(purchase->pendingTradeNo(), trade);
    EXPECT_EQ(heard(u"checkout"_s), 0);

    // A coupon that makes the order free skips the sheet.
    purchase->setCouponText(u"FREE"_s);
    purchase->pay(0);
    VT_WAIT_FOR(m_poppedToFirst == 1);
    EXPECT_EQ(lastReceived(u"saveOrder"_s)->params["coupon_code"], "FREE");
    EXPECT_NE(purchase->pendingTradeNo(), trade);
    EXPECT_FALSE(purchase->sheetVisible());
    EXPECT_EQ(m_syncs, 1);
    EXPECT_TRUE(toastShown(u"settled"_s));
}

TEST_F(StorePages, FromPlanToPaidByClicks)
{
    open(StorePage::online);
    VT_WAIT_FOR(items(u"selectButton"_s).size() == 2);
    // The second plan is bought further down without a question appearing, so the path leads from
    // the payment button straight to the sheet.
    m_scene->click(items(u"selectButton"_s)[1]);
    ASSERT_EQ(m_pushed.size(), 1);
    // Copied out of the recorded route before the list page is closed, then handed to the purchase
    // page just as a real route change would do it.
    const QVariantMap plan = m_pushed[0].second[u"plan"_s].toMap();
    m_page.reset();

    open(StorePage::purchase, { { u"plan"_s, plan } });
    auto* purchase = model<StorePurchaseModel>();
    purchase->setReturnDelay(50);
    VT_WAIT_FOR(item(u"methodsBox"_s)->isVisible());
    m_scene->click(item(u"periodTile_year_price"_s));
    EXPECT_EQ(purchase->selectedPeriodKey(), u"year_price"_s);
    m_scene->click(item(u"payMethod_1"_s));
    // The sheet is tested first so that the button is looked up and used only once the sheet
    // exists.
    VT_WAIT_FOR(item(u"ConfirmOrderSheet"_s) && item(u"payButton"_s)->isVisible());
    EXPECT_EQ(lastReceived(u"saveOrder"_s)->params["period"], "year_price");
    // Taps beside the card close nothing.
    QTest::mouseClick(&m_scene->window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(purchase->sheetVisible());
    screenshot(u"store-order-sheet.png"_s);

    m_scene->click(item(u"payButton"_s));
    VT_WAIT_FOR(m_opened.size() == 1);
    server().markPaid(purchase->pendingTradeNo().value_or(QString()));
    // A click on a disabled button would be lost, so the test waits until the checkout has
    // released it.
    VT_WAIT_FOR(item(u"paidButton"_s)->isEnabled());
    m_scene->click(item(u"paidButton"_s));
    VT_WAIT_FOR(m_poppedToFirst == 1);
}

TEST_F(StorePages, ShopWebPageShowsTheShopWithoutItsNavigation)
{
    open(StorePage::web);
    auto* web = model<StoreWebModel>();
    VT_WAIT_FOR(!web->loading());
    EXPECT_EQ(web->url(), server().baseUrl() + u"/shop"_s);
    EXPECT_EQ(lastReceived(u"homepage"_s)->params["redirect"], "shop");
    QQuickItem* shop = m_page->property("webPage").value<QQuickItem*>();
    ASSERT_TRUE(shop);
    auto* view = shop->property("view").value<QQuickItem*>();
    ASSERT_TRUE(view);
    const auto title = [view] { return view->property("title").toString(); };
    // The page changes its title once its late elements have been added, which is the signal to
    // wait for. The long limit allows for the start of the web engine.
    VT_WAIT_FOR_MS(title() == u"late-added"_s, 30000);
    // The nav and footer added later went too, and one style element serves.
    QMetaObject::invokeMethod(view, "runJavaScript",
        Q_ARG(QString, u"setTimeout(function () { document.title = 'n' + document.querySelectorAll('nav,footer').length"
                       " + ',s' + document.querySelectorAll('#__vq_hide_navfoot').length"
                       " + ',' + !!document.getElementById('plans'); }, 100)"_s));
    VT_WAIT_FOR_MS(title() == u"n0,s1,true"_s, 10000);
    EXPECT_EQ(m_quietSyncs, 0);
    m_page.reset();
    // The refresh is tied to closing a shop page that was shown, and it happens once.
    EXPECT_EQ(m_quietSyncs, 1);
}

TEST_F(StorePages, ShopAddressFailures)
{
    server().setBehaviour(u"homepage"_s, { ServerMode::Failure, 0, u"Shop closed"_s, 1 });
    open(StorePage::web);
    auto* web = model<StoreWebModel>();
    VT_WAIT_FOR(!web->loading());
    EXPECT_EQ(web->errorText(), u"Shop closed"_s);
    // Retry shows the spinner and clears the error before the answer.
    server().setBehaviour(u"homepage"_s, { ServerMode::NotJson, 300, {}, 1 });
    m_scene->click(item(u"retryButton"_s));
    EXPECT_TRUE(web->loading());
    EXPECT_EQ(web->errorText(), QString());
    EXPECT_TRUE(item(u"spinner"_s)->isVisible());
    VT_WAIT_FOR(!web->loading());
    // Only the beginning is compared, because the detail of the parse failure follows the colon.
    EXPECT_TRUE(web->errorText().startsWith(texts().panelNetworkError() + u": "_s));

    // No address: the answer's message; an address that is no web address: Load failed.
    for (const auto& [address, message] : { std::pair { u""_s, u"ok"_s },
             std::pair { u"javascript:alert(1)"_s, texts().panelLoadFailed() }, std::pair { u"file:///etc/passwd"_s, texts().panelLoadFailed() } }) {
        server().setHomepageUrl(address);
        web->loadStoreUrl();
        VT_WAIT_FOR(!web->loading());
        EXPECT_EQ(web->errorText(), message) << address.toStdString();
        EXPECT_EQ(web->url(), QString());
    }
    // No shop was shown: closing syncs nothing.
    m_page.reset();
    EXPECT_EQ(m_quietSyncs, 0);
}

} // namespace
