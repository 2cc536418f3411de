/*
 * Checks the conversion between rule texts and ParsedRule in both directions, and the editor state
 * built on it. parseRule turns a comma-separated text into a RuleParse whose status tells whether
 * its rule or its error counts; formatRule goes back and answers nullopt when the fields cannot
 * make a rule. The table of accepted texts sends its rows through both functions, so a change to
 * one that the other does not follow shows up there. The later tests cover refused texts,
 * incomplete rules, type names, and the editor, whose toParsedRule leads back into formatRule.
 */
#include "core/Rules.h"

#include <gtest/gtest.h>

using namespace vantorel;

namespace {

// One row of the table: the input, then the fields parseRule must fill. An empty optional means
// the field must stay unset, which is not the same as an empty text: "MATCH,Proxy" expects a
// content that is present and empty, while a RULE-SET row expects none at all.
struct ParseCase {
    const char* text;
    RuleAction action;
    std::optional<const char*> content;
    std::optional<const char*> target;
    std::optional<const char*> provider;
    std::optional<const char*> subRule;
    bool noResolve;
    // The two options may be read in either order but are written as src, then no-resolve, so a
    // row that has them the other way round needs its own formatted text.
    bool src;
    // What formatRule writes back; the text itself when null.
    const char* formatted;
};

// Lifts an expected literal to the type of the ParsedRule fields, so that EXPECT_EQ compares
// presence as well as characters. The literals hold emoji and are therefore decoded as UTF-8.
std::optional<QString> text(std::optional<const char*> value)
{
    // The first arm names its type because a QString and std::nullopt have no common type for the
    // conditional.
    return value ? std::optional<QString>(QString::fromUtf8(*value)) : std::nullopt;
}

} // namespace

TEST(Rules, ParsesEveryFormAndFormatsItBack)
{
    using A = RuleAction;
    // Payloads may hold commas: in "AND,((DOMAIN,baidu.com),(NETWORK,UDP)),DIRECT" the type ends
    // at the first comma, the target starts after the last, and all between is one content.
    // RULE-SET keeps that middle part in ruleProvider and leaves content unset; SUB-RULE keeps the
    // last part in subRule and leaves ruleTarget unset.
    const ParseCase cases[] = {
        {"DOMAIN-SUFFIX,example.com,Proxy", A::DOMAIN_SUFFIX, "example.com", "Proxy", {}, {}, false, false, nullptr},
        {"DOMAIN,example.com,DIRECT", A::DOMAIN, "example.com", "DIRECT", {}, {}, false, false, nullptr},
        {"DOMAIN-KEYWORD,google,🚀 Proxy", A::DOMAIN_KEYWORD, "google", "🚀 Proxy", {}, {}, false, false, nullptr},
        {"DOMAIN-REGEX,^ad[0-9]+\\.,REJECT", A::DOMAIN_REGEX, "^ad[0-9]+\\.", "REJECT", {}, {}, false, false, nullptr},
        {"GEOSITE,cn,DIRECT", A::GEOSITE, "cn", "DIRECT", {}, {}, false, false, nullptr},
        {"IP-CIDR,10.0.0.0/8,DIRECT,no-resolve", A::IP_CIDR, "10.0.0.0/8", "DIRECT", {}, {}, true, false, nullptr},
        {"IP-CIDR6,2001:db8::/32,Proxy,src,no-resolve", A::IP_CIDR6, "2001:db8::/32", "Proxy", {}, {}, true, true,
            nullptr},
        {"IP-CIDR,1.0.0.0/8,Proxy,no-resolve,src", A::IP_CIDR, "1.0.0.0/8", "Proxy", {}, {}, true, true,
            "IP-CIDR,1.0.0.0/8,Proxy,src,no-resolve"},
        {"IP-SUFFIX,8.8.8.8/24,Proxy", A::IP_SUFFIX, "8.8.8.8/24", "Proxy", {}, {}, false, false, nullptr},
        {"IP-ASN,13335,Proxy,no-resolve", A::IP_ASN, "13335", "Proxy", {}, {}, true, false, nullptr},
        {"GEOIP,CN,DIRECT,src", A::GEOIP, "CN", "DIRECT", {}, {}, false, true, nullptr},
        {"SRC-GEOIP,cn,DIRECT", A::SRC_GEOIP, "cn", "DIRECT", {}, {}, false, false, nullptr},
        {"SRC-IP-ASN,9808,DIRECT,no-resolve", A::SRC_IP_ASN, "9808", "DIRECT", {}, {}, true, false, nullptr},
        {"SRC-IP-CIDR,192.168.1.201/32,DIRECT", A::SRC_IP_CIDR, "192.168.1.201/32", "DIRECT", {}, {}, false, false,
            nullptr},
        {"SRC-IP-SUFFIX,192.168.1.201/8,DIRECT", A::SRC_IP_SUFFIX, "192.168.1.201/8", "DIRECT", {}, {}, false, false,
            nullptr},
        {"DST-PORT,80/443,DIRECT", A::DST_PORT, "80/443", "DIRECT", {}, {}, false, false, nullptr},
        {"SRC-PORT,7777,DIRECT", A::SRC_PORT, "7777", "DIRECT", {}, {}, false, false, nullptr},
        {"IN-PORT,7890,Proxy", A::IN_PORT, "7890", "Proxy", {}, {}, false, false, nullptr},
        {"IN-TYPE,SOCKS/HTTP,Proxy", A::IN_TYPE, "SOCKS/HTTP", "Proxy", {}, {}, false, false, nullptr},
        {"IN-USER,mihoy,Proxy", A::IN_USER, "mihoy", "Proxy", {}, {}, false, false, nullptr},
        {"IN-NAME,ss,Proxy", A::IN_NAME, "ss", "Proxy", {}, {}, false, false, nullptr},
        {"PROCESS-PATH,/usr/bin/wget,Proxy", A::PROCESS_PATH, "/usr/bin/wget", "Proxy", {}, {}, false, false, nullptr},
        {"PROCESS-PATH-REGEX,.*bin/wget,Proxy", A::PROCESS_PATH_REGEX, ".*bin/wget", "Proxy", {}, {}, false, false,
            nullptr},
        {"PROCESS-NAME,curl,Proxy", A::PROCESS_NAME, "curl", "Proxy", {}, {}, false, false, nullptr},
        {"PROCESS-NAME-REGEX,(?i)telegram,Proxy", A::PROCESS_NAME_REGEX, "(?i)telegram", "Proxy", {}, {}, false, false,
            nullptr},
        {"UID,1001,DIRECT", A::UID, "1001", "DIRECT", {}, {}, false, false, nullptr},
        {"NETWORK,udp,DIRECT", A::NETWORK, "udp", "DIRECT", {}, {}, false, false, nullptr},
        {"DSCP,4,DIRECT", A::DSCP, "4", "DIRECT", {}, {}, false, false, nullptr},
        {"RULE-SET,reject-list,REJECT", A::RULE_SET, {}, "REJECT", "reject-list", {}, false, false, nullptr},
        {"RULE-SET,private,DIRECT,no-resolve", A::RULE_SET, {}, "DIRECT", "private", {}, true, false, nullptr},
        {"AND,((DOMAIN,baidu.com),(NETWORK,UDP)),DIRECT", A::AND, "((DOMAIN,baidu.com),(NETWORK,UDP))", "DIRECT", {},
            {}, false, false, nullptr},
        {"OR,((NETWORK,UDP),(DST-PORT,443)),REJECT", A::OR, "((NETWORK,UDP),(DST-PORT,443))", "REJECT", {}, {}, false,
            false, nullptr},
        {"NOT,((DOMAIN,baidu.com)),Proxy", A::NOT, "((DOMAIN,baidu.com))", "Proxy", {}, {}, false, false, nullptr},
        {"SUB-RULE,(AND,((NETWORK,TCP),(DOMAIN,a.com))),sub-one", A::SUB_RULE, "(AND,((NETWORK,TCP),(DOMAIN,a.com)))",
            {}, {}, "sub-one", false, false, nullptr},
        {"MATCH,Proxy", A::MATCH, "", "Proxy", {}, {}, false, false, nullptr},
        // Options on a type that takes none are read, and left out when written.
        {"DOMAIN,example.com,Proxy,no-resolve", A::DOMAIN, "example.com", "Proxy", {}, {}, true, false,
            "DOMAIN,example.com,Proxy"},
        // Only whole parts are options; a payload or target may begin with the letters.
        {"DOMAIN,srcdomain.com,Proxy", A::DOMAIN, "srcdomain.com", "Proxy", {}, {}, false, false, nullptr},
        {"PROCESS-NAME,src,Proxy", A::PROCESS_NAME, "src", "Proxy", {}, {}, false, false, nullptr},
        // The parts between type and target are the payload, whatever the type.
        {"DOMAIN-SUFFIX,example.com,Proxy,extra", A::DOMAIN_SUFFIX, "example.com,Proxy", "extra", {}, {}, false, false,
            nullptr},
        {"RULE-SET,a,b,REJECT", A::RULE_SET, {}, "REJECT", "a,b", {}, false, false, nullptr},
        {"MATCH,x,Proxy", A::MATCH, "x", "Proxy", {}, {}, false, false, "MATCH,Proxy"},
        // A type that is not known reads as DOMAIN.
        {"DOMAIN-WILDCARD,*.example.com,Proxy", A::DOMAIN, "*.example.com", "Proxy", {}, {}, false, false,
            "DOMAIN,*.example.com,Proxy"},
        {"domain-suffix,a.com,b.com,Proxy,no-resolve", A::DOMAIN, "a.com,b.com", "Proxy", {}, {}, true, false,
            "DOMAIN,a.com,b.com,Proxy"},
        // Blanks inside parts are kept as they stand.
        {"DOMAIN-SUFFIX, example.com ,Proxy", A::DOMAIN_SUFFIX, " example.com ", "Proxy", {}, {}, false, false,
            nullptr},
    };
    for (const auto& c : cases) {
        // The rows share the same check lines, so the trace is what names the failing one.
        SCOPED_TRACE(c.text);
        const RuleParse parse = parseRule(QString::fromUtf8(c.text));
        // An assertion, since the fields of a rule that was not parsed mean nothing. It ends the
        // test at that row, and the rows after it are not tried.
        ASSERT_EQ(parse.status, RuleParse::Status::Parsed) << parse.error.toStdString();
        const ParsedRule& rule = parse.rule;
        EXPECT_EQ(rule.ruleAction, c.action);
        EXPECT_EQ(rule.content, text(c.content));
        EXPECT_EQ(rule.ruleTarget, text(c.target));
        EXPECT_EQ(rule.ruleProvider, text(c.provider));
        EXPECT_EQ(rule.subRule, text(c.subRule));
        EXPECT_EQ(rule.noResolve, c.noResolve);
        EXPECT_EQ(rule.src, c.src);
        // A null formatted asks for an exact round trip. The comparison also fails when formatRule
        // answers nullopt.
        EXPECT_EQ(formatRule(rule), QString::fromUtf8(c.formatted ? c.formatted : c.text));
    }
}

TEST(Rules, MalformedTextsAreErrorsNotShiftedRules)
{
    // A payload of blanks alone counts as missing, although blanks around a real payload are kept.
    const char* const texts[] = {
        "",
        "   ",
        "DOMAIN",
        "MATCH",
        "DOMAIN,example.com",
        "IP-CIDR,10.0.0.0/8,no-resolve", // option where the target belongs
        "MATCH,no-resolve",
        "DOMAIN-SUFFIX,example.com,Proxy,", // stray final comma
        "DOMAIN-SUFFIX,,Proxy",
        "DOMAIN-SUFFIX, ,Proxy",
        ",example.com,Proxy",
        "AND,,DIRECT",
        "SUB-RULE,name",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const RuleParse parse = parseRule(QString::fromUtf8(text));
        // Not an assertion, so one text that is wrongly accepted does not hide the others.
        EXPECT_EQ(parse.status, RuleParse::Status::Invalid);
        EXPECT_FALSE(parse.error.isEmpty());
    }
}

// formatRule must answer nullopt where the written text would not read back as the same rule. One
// ParsedRule is altered step by step, so each check rests on the assignments before it and their
// order matters.
TEST(Rules, FormatWritesNothingForMissingOrMisplacedParts)
{
    ParsedRule rule;
    rule.ruleAction = RuleAction::DOMAIN;
    rule.ruleTarget = QStringLiteral("Proxy");
    EXPECT_EQ(formatRule(rule), std::nullopt) << "no payload: never the text null";
    rule.content = QStringLiteral("example.com");
    rule.ruleTarget.reset();
    EXPECT_EQ(formatRule(rule), std::nullopt) << "no target";
    // The optional now holds a value, but an empty one; having a target is not enough, it needs
    // characters too.
    rule.ruleTarget = QString();
    EXPECT_EQ(formatRule(rule), std::nullopt) << "empty target";
    rule.ruleTarget = QStringLiteral("Proxy");
    rule.content = QStringLiteral("a.com");
    // Written out, this would be "DOMAIN,a.com,DIRECT,Proxy", which reads back with content
    // "a.com,DIRECT" and target Proxy.
    rule.ruleTarget = QStringLiteral("DIRECT,Proxy");
    EXPECT_EQ(formatRule(rule), std::nullopt) << "a comma in the target would move it into the payload";
    rule.ruleTarget = QStringLiteral("Proxy");
    rule.content = QStringLiteral("a.com");
    // "DOMAIN,a.com,no-resolve" would lose its last part to the options and be left without a
    // target.
    rule.ruleTarget = QStringLiteral("no-resolve");
    EXPECT_EQ(formatRule(rule), std::nullopt) << "a target that reads as an option";

    ParsedRule set;
    set.ruleAction = RuleAction::RULE_SET;
    // The payload part of a rule set comes from ruleProvider. A leftover content must neither
    // stand in for a missing provider nor turn up in the text.
    set.content = QStringLiteral("ignored");
    set.ruleTarget = QStringLiteral("REJECT");
    EXPECT_EQ(formatRule(set), std::nullopt) << "a rule set needs its provider";
    set.ruleProvider = QStringLiteral("ads");
    EXPECT_EQ(formatRule(set), QStringLiteral("RULE-SET,ads,REJECT"));

    // Content stays unset here, which made the DOMAIN rule above unwritable. The parser gives an
    // empty content for the same text, and both forms must be written alike.
    ParsedRule match;
    match.ruleAction = RuleAction::MATCH;
    match.ruleTarget = QStringLiteral("Proxy");
    EXPECT_EQ(formatRule(match), QStringLiteral("MATCH,Proxy")) << "MATCH has no payload part";
}

// Type texts are spelled with hyphens, and the enumerator's own spelling with underscores is not
// accepted. ruleActionFromText answers nullopt for an unknown type; falling back to DOMAIN is left
// to parseRule.
TEST(Rules, TypeTextsAndOptions)
{
    EXPECT_EQ(ruleActionText(RuleAction::PROCESS_NAME_REGEX), QStringLiteral("PROCESS-NAME-REGEX"));
    EXPECT_EQ(ruleActionFromText(u"SRC-IP-ASN"), RuleAction::SRC_IP_ASN);
    EXPECT_EQ(ruleActionFromText(u"SRC_IP_ASN"), std::nullopt);
    QList<RuleAction> withOptions;
    // Casting the index relies on the enumerators counting up from 0 without gaps, in step with
    // names. The walk covers the whole enum, so a new type that takes options fails the comparison
    // until it is listed.
    for (size_t i = 0; i < EnumInfo<RuleAction>::names.size(); ++i) {
        if (takesIpRuleOptions(RuleAction(i)))
            withOptions.append(RuleAction(i));
    }
    // The list is in enum order. SRC_IP_ASN is in it, while SRC_GEOIP, SRC_IP_CIDR and
    // SRC_IP_SUFFIX are expected to stay out.
    EXPECT_EQ(withOptions,
        (QList<RuleAction>{RuleAction::IP_CIDR, RuleAction::IP_CIDR6, RuleAction::IP_SUFFIX, RuleAction::IP_ASN,
            RuleAction::GEOIP, RuleAction::SRC_IP_ASN, RuleAction::RULE_SET}));
}

// Without a rule the editor starts from defaults; with one it fills its fields from the rule's
// text.
TEST(Rules, EditorFillsFromARuleAndWritesItBack)
{
    const RuleEditorState fresh = initRuleEditor(std::nullopt);
    EXPECT_EQ(fresh.ruleAction, RuleAction::DOMAIN);
    EXPECT_EQ(fresh.ruleTarget, QStringLiteral("DIRECT"));
    EXPECT_TRUE(fresh.content.isEmpty());
    EXPECT_FALSE(fresh.noResolve || fresh.src);
    EXPECT_EQ(RuleEditorState::offeredActions().size(), 30);
    // MATCH cannot be picked as a type, yet an existing MATCH rule must still load and be written
    // back, as the loop below checks. RuleTarget::MATCH is a separate thing and remains a choice
    // of target.
    EXPECT_FALSE(RuleEditorState::offeredActions().contains(RuleAction::MATCH));
    EXPECT_EQ(RuleEditorState::targetChoices(),
        (QList<RuleTarget>{RuleTarget::DIRECT, RuleTarget::REJECT, RuleTarget::MATCH}));

    // Each text fills different fields: both options, a provider, a sub-rule, or only a target.
    // Comparing the final text catches a field lost on the way in or out. The options stand in
    // written order, since any other order would not come back unchanged.
    for (const char* text : {"IP-CIDR,10.0.0.0/8,Proxy,src,no-resolve", "RULE-SET,ads,REJECT",
             "SUB-RULE,(OR,((NETWORK,UDP),(DST-PORT,53))),dns", "MATCH,Proxy"}) {
        SCOPED_TRACE(text);
        const RuleEditorState state = initRuleEditor(Rule{1, QString::fromUtf8(text), {}});
        EXPECT_TRUE(state.error.isEmpty());
        EXPECT_EQ(formatRule(state.toParsedRule()), QString::fromUtf8(text));
    }

    // An unknown type loads without an error and takes the DOMAIN type, so the original type name
    // is no longer in the editor's fields.
    const RuleEditorState unknown = initRuleEditor(Rule{2, QStringLiteral("DOMAIN-WILDCARD,*.a.com,Proxy"), {}});
    EXPECT_TRUE(unknown.error.isEmpty());
    EXPECT_EQ(unknown.ruleAction, RuleAction::DOMAIN);
    EXPECT_EQ(unknown.content, QStringLiteral("*.a.com"));
    EXPECT_EQ(unknown.ruleTarget, QStringLiteral("Proxy"));
}
