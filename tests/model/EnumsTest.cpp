/*
 * Pins the printed names, positions and wire names of the enumerations. An identifier and its wire
 * name can differ, so the cases try both spellings. A name that does not match gives nullopt from
 * enumFromWireName but a JsonError from fromJson.
 */
#include "model/Enums.h"

#include "common/Json.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::StringLiterals;

TEST(Enums, TextFormIsTypeDotName)
{
    EXPECT_EQ(enumText(Mode::rule), u"Mode.rule"_s);
    EXPECT_EQ(enumText(LogLevel::warning), u"LogLevel.warning"_s);
    EXPECT_EQ(enumText(DnsMode::fakeIp), u"DnsMode.fakeIp"_s);
    // The printed type name is not simply the C++ one: OrderStatus gets a leading underscore.
    EXPECT_EQ(enumText(OrderStatus::pending), u"_OrderStatus.pending"_s);
    EXPECT_EQ(enumValueName(RuleAction::IP_CIDR6), u"IP_CIDR6"_s);
    for (const auto value : enumValues<ActionMethod>())
        EXPECT_EQ(enumText(value), u"ActionMethod."_s + enumValueName(value));
}

TEST(Enums, OrderOfTheBindingLists)
{
    // Checking the count together with the last index, 40 with 39 and 33 with 32, catches a value
    // added, removed or moved past the end.
    EXPECT_EQ(enumCount<ActionMethod>(), 40);
    EXPECT_EQ(enumIndex(ActionMethod::message), 0);
    EXPECT_EQ(enumIndex(ActionMethod::setupConfig), 31);
    EXPECT_EQ(enumIndex(ActionMethod::getCurrentProfileName), 39);
    EXPECT_EQ(enumCount<RuleAction>(), 33);
    EXPECT_EQ(enumIndex(RuleAction::MATCH), 32);
    EXPECT_EQ(enumCount<FunctionTag>(), 14);
    EXPECT_EQ(enumIndex(CoreStatus::disconnected), 2);
    EXPECT_EQ(enumIndex(AuthorizeCode::error), 2);
    EXPECT_EQ(enumIndex(KeyboardModifier::shift), 5);
    EXPECT_EQ(enumCount<DashboardWidget>(), 10);
    EXPECT_EQ(enumValueName(enumValues<LogLevel>()[4]), u"silent"_s);
}

TEST(Enums, WireNamesReadExactly)
{
    EXPECT_EQ(enumFromWireName<DnsMode>(u"fake-ip"), DnsMode::fakeIp);
    EXPECT_EQ(enumFromWireName<DnsMode>(u"fakeIp"), std::nullopt);
    EXPECT_EQ(enumFromWireName<DnsMode>(u"Fake-IP"), std::nullopt);
    EXPECT_EQ(enumWireName(DnsMode::redirHost), u"redir-host"_s);
    EXPECT_EQ(enumWireName(ExternalControllerStatus::close), QString());
    EXPECT_EQ(enumWireName(ExternalControllerStatus::open), u"127.0.0.1:26890"_s);
    // The empty text is the wire name of close, so it is a match and not a missing value.
    EXPECT_EQ(enumFromWireName<ExternalControllerStatus>(u""), ExternalControllerStatus::close);
    EXPECT_EQ(enumWireName(LoadingTag::backup_restore), u"backup_restore"_s);
    // GroupType has two sets of names, url-test in a patch and URLTest on the wire, and the patch
    // reader refuses the wire spelling.
    EXPECT_EQ(groupTypePatchName(GroupType::URLTest), u"url-test"_s);
    EXPECT_EQ(groupTypeFromPatchName(u"load-balance"), GroupType::LoadBalance);
    EXPECT_EQ(groupTypeFromPatchName(u"URLTest"), std::nullopt);
    EXPECT_EQ(enumWireName(GroupType::URLTest), u"URLTest"_s);
    // 4 is still a known status, while 5 and -1 become unknown instead of failing.
    EXPECT_EQ(orderStatusFromNumber(4), OrderStatus::discounted);
    EXPECT_EQ(orderStatusFromNumber(5), OrderStatus::unknown);
    EXPECT_EQ(orderStatusFromNumber(-1), OrderStatus::unknown);
}

TEST(Enums, JsonUsesWireNamesAndNamesTheAcceptedOnes)
{
    EXPECT_EQ(toJson(DnsMode::fakeIp), Json("fake-ip"));
    EXPECT_EQ(fromJson<DnsMode>(Json("hosts")), DnsMode::hosts);
    // The exception is caught by hand because its reason is compared too; FAIL covers the case
    // where nothing is thrown.
    try {
        fromJson<DnsMode>(Json("fakeIp"));
        FAIL() << "read a name that is not a wire name";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.reason(),
            u"unknown DnsMode value \"fakeIp\" (accepted: \"normal\", \"fake-ip\", \"redir-host\", \"hosts\")"_s);
    }
    // A number is refused even where it could pass for an index.
    EXPECT_THROW(fromJson<Mode>(Json(0)), JsonError);
}
