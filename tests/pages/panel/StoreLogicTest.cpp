// What the store pages work out from the service's records: description
// lines, the periods of a plan, fee lines, the order sheet's amounts, coupon
// savings and which links may open.
#include "pages/panel/store/StoreLogic.h"

#include "account/AccountRecordError.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

Json parse(const char* text)
{
    return Json::parse(text);
}

TEST(StoreLogic, PlanDescriptionLines)
{
    struct Case {
        QString html;
        QStringList lines;
    } cases[] = {
        // List items win; text outside them is dropped, blank items too.
        { u"<p>Intro</p><ul><li>100 GB <b>traffic</b></li><LI class=\"x\">  Fast\n  nodes </LI><li> &nbsp; </li></ul>"_s,
            { u"100 GB traffic"_s, u"Fast nodes"_s } },
        { u"<li>a &amp; b &lt;c&gt; &quot;d&quot; &copy;</li>"_s, { u"a & b <c> \"d\" &copy;"_s } },
        // "&nbsp;" goes before "&amp;": an escaped one stays literal.
        { u"<li>x&amp;nbsp;y</li>"_s, { u"x&nbsp;y"_s } },
        // Without items: breaks and closing block tags split.
        { u"One<br>Two<BR/>Three<br />Four</P>Five</div>Six</h3>Seven"_s,
            { u"One"_s, u"Two"_s, u"Three"_s, u"Four"_s, u"Five"_s, u"Six"_s, u"Seven"_s } },
        { u"<p>Line <i>one</i></p>\n\n<p>  </p><p>Line two</p>"_s, { u"Line one"_s, u"Line two"_s } },
        { QString(), {} },
        { u"   "_s, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(reducePlanDescription(c.html), c.lines) << c.html.toStdString();

    EXPECT_EQ(planLineText(u"- 100 GB"_s), u"100 GB"_s);
    EXPECT_EQ(planLineText(u"•Fast"_s), u"Fast"_s);
    EXPECT_EQ(planLineText(u"--x"_s), u"-x"_s);
    EXPECT_EQ(planLineText(u"Up-to-date"_s), u"Up-to-date"_s);
}

TEST(StoreLogic, PeriodsFromNamedOrPriceKeys)
{
    PanelAppConfig xboard;
    xboard.panelType = u"XBoard"_s;
    PanelAppConfig other;
    other.panelType = u"v2board"_s;
    PanelAppConfig untyped;
    struct Case {
        const char* plan;
        std::optional<PanelAppConfig> config;
        QList<PlanPeriodOption> options;
    } cases[] = {
        { R"({"month_price":1500,"year_price":15000,"half_year_price":null})", std::nullopt,
            { { u"panelPeriodMonthly"_s, u"month_price"_s, 15 }, { u"panelPeriodYearly"_s, u"year_price"_s, 150 } } },
        // Without a panel type the named keys serve when the plan has them, in units.
        { R"({"monthly":15,"month_price":1})", std::nullopt, { { u"panelPeriodMonthly"_s, u"monthly"_s, 15 } } },
        { R"({"monthly":15})", untyped, { { u"panelPeriodMonthly"_s, u"monthly"_s, 15 } } },
        // xboard in any case: named keys only, even when the plan has none.
        { R"({"month_price":1500})", xboard, {} },
        { R"({"month_price":1500,"monthly":"12.5"})", other, { { u"panelPeriodMonthly"_s, u"month_price"_s, 15 } } },
        // Text prices parse; anything else is 0; zero and negatives stay.
        { R"({"quarter_price":"999","onetime_price":"free","reset_price":0,"two_year_price":-100})", std::nullopt,
            { { u"panelPeriodQuarterly"_s, u"quarter_price"_s, 9.99 }, { u"panelPeriodTwoYearly"_s, u"two_year_price"_s, -1 },
                { u"panelPeriodOnetime"_s, u"onetime_price"_s, 0 }, { u"panelPeriodReset"_s, u"reset_price"_s, 0 } } },
        { R"({"reset_traffic":5,"three_yearly":300})", xboard,
            { { u"panelPeriodThreeYearly"_s, u"three_yearly"_s, 300 }, { u"panelPeriodReset"_s, u"reset_traffic"_s, 5 } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(collectPlanPeriods(parse(c.plan), c.config), c.options) << c.plan;

    // Whole prices stay whole; others keep their cents.
    EXPECT_EQ(formatTilePrice(15), u"15"_s);
    EXPECT_EQ(formatTilePrice(150), u"150"_s);
    EXPECT_EQ(formatTilePrice(9.99), u"9.99"_s);
    EXPECT_EQ(formatTilePrice(0.5), u"0.50"_s);
    EXPECT_EQ(formatTilePrice(0), u"0"_s);
}

TEST(StoreLogic, FeeLinesTakeTheFixedFeeInCents)
{
    struct Case {
        const char* method;
        QString line;
    } cases[] = {
        { R"({"id":1,"name":"Card","handling_fee_fixed":1,"handling_fee_percent":2.5})", u"手续费: ¥0.01 + 2.5%"_s },
        { R"({"id":1,"name":"Card","handling_fee_fixed":"150"})", u"手续费: ¥1.50"_s },
        { R"({"id":1,"name":"Card","handling_fee_percent":"3"})", u"手续费: 3.0%"_s },
        { R"({"id":1,"name":"Card","handling_fee_fixed":"none","handling_fee_percent":null})", u"No fee"_s },
        { R"({"id":1})", u"No fee"_s },
    };
    for (const Case& c : cases)
        EXPECT_EQ(feeText(paymentMethodFromJson(parse(c.method), u"?"_s), u"¥"_s, u"No fee"_s), c.line) << c.method;

    const PaymentMethod unnamed = paymentMethodFromJson(parse(R"({"id":7})"), u"Unknown Payment"_s);
    EXPECT_EQ(unnamed.id, u"7"_s);
    EXPECT_EQ(unnamed.name, u"Unknown Payment"_s);
    EXPECT_EQ(paymentMethodFromJson(parse("{}"), u"?"_s).id, QString());
    EXPECT_THROW(paymentMethodFromJson(parse("[1]"), u"?"_s), AccountRecordError);
}

TEST(StoreLogic, OrderSheetAmounts)
{
    const PaymentMethod card { u"1"_s, u"Card"_s, 100, 2 };
    const PaymentMethod plain { u"2"_s, u"Balance"_s, 0, 0 };
    struct Case {
        const char* detail;
        const PaymentMethod& method;
        double total, discount, deduction, fee, payable, listPrice;
        bool free, hasDeduction;
    } cases[] = {
        { R"({"total_amount":5000})", card, 50, 0, 0, 2, 52, 50, false, false },
        { R"({"total_amount":4000,"discount_amount":1000,"balance_amount":500})", plain, 40, 10, 5, 0, 40, 55, false, true },
        { R"({"total_amount":1000,"surplus_amount":250,"balance_amount":0})", plain, 10, 0, 2.5, 0, 10, 12.5, false, true },
        // Members that are no number count as 0.
        { R"({"total_amount":1000,"discount_amount":"100","surplus_amount":null,"balance_amount":[1]})", plain, 10, 0, 0,
            0, 10, 10, false, false },
        { R"({"total_amount":0})", plain, 0, 0, 0, 0, 0, 0, true, false },
        // A fee alone makes an order payable.
        { R"({})", card, 0, 0, 0, 1, 1, 0, false, false },
    };
    for (const Case& c : cases) {
        const OrderAmounts a = orderAmounts(parse(c.detail), c.method);
        EXPECT_DOUBLE_EQ(a.total, c.total) << c.detail;
        EXPECT_DOUBLE_EQ(a.discount, c.discount) << c.detail;
        EXPECT_DOUBLE_EQ(a.deduction, c.deduction) << c.detail;
        EXPECT_DOUBLE_EQ(a.fee, c.fee) << c.detail;
        EXPECT_DOUBLE_EQ(a.payable, c.payable) << c.detail;
        EXPECT_DOUBLE_EQ(a.listPrice, c.listPrice) << c.detail;
        EXPECT_EQ(a.free, c.free) << c.detail;
        EXPECT_EQ(a.hasDeduction, c.hasDeduction) << c.detail;
    }
}

TEST(StoreLogic, CouponSavingsAndLinks)
{
    EXPECT_EQ(couponSaving({ 2, 20 }, 150), 30.0);
    EXPECT_EQ(couponSaving({ 2, 20 }, 15), 3.0);
    EXPECT_EQ(couponSaving({ 1, 500 }, 150), 5.0);
    EXPECT_EQ(couponSaving({ 3, 500 }, 150), std::nullopt);

    EXPECT_EQ(webLinkOf(u" https://pay.example.com/x?y=1 "_s), QUrl(u"https://pay.example.com/x?y=1"_s));
    EXPECT_TRUE(webLinkOf(u"HTTP://pay.example.com"_s));
    for (const QString& bad : { u"javascript:alert(1)"_s, u"file:///etc/passwd"_s, u"tg://resolve"_s, u""_s,
             u"pay.example.com/x"_s, u"https://"_s })
        EXPECT_FALSE(webLinkOf(bad)) << bad.toStdString();
    EXPECT_EQ(loggableUrl(QUrl(u"https://user:secret@shop.example.com/s?token=abc#x"_s)),
        u"https://shop.example.com/s"_s);

    // A plan record keeps its values through QML.
    const Json plan = parse(R"({"id":3,"name":"Pro","month_price":"15.5","year_price":15000,"tags":[1,"a"]})");
    EXPECT_EQ(nlohmann::json::parse(variantMapToJson(jsonToVariantMap(plan)).dump()), nlohmann::json::parse(plan.dump()));
}

} // namespace
