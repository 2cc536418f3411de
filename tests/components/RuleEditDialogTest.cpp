// The rule dialog writes one rule line from its fields and refuses, under the
// field, what would not read back as the same rule.
#include "PageHarness.h"
#include "WaitFor.h"

#include "components/OptionsDialogModel.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "components/RuleEditDialogModel.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Confirms a dialog filled with the fields; the line it closed with, or none.
struct Filled {
    RuleAction action;
    QString content;
    QString target;
    // Both options default to off, so cases that do not use them can leave them out.
    bool src = false;
    bool noResolve = false;
};

// Applies the fields as a user would, confirms, and returns the line the dialog closed with. An
// empty result means that confirm() refused and the dialog never sent done.
std::optional<QString> confirmWith(RuleEditDialogModel& dialog, const Filled& fields)
{
    dialog.setRuleAction(fields.action);
    dialog.setContent(fields.content);
    dialog.setTarget(fields.target);
    // The model offers a toggle and no setter here, so it is flipped only when its present state
    // differs from the wanted one.
    if (dialog.src() != fields.src)
        dialog.toggleSrc();
    if (dialog.noResolve() != fields.noResolve)
        dialog.toggleNoResolve();
    std::optional<QString> line;
    // Connected before confirm(), because done arrives while confirm() is still running.
    QObject::connect(&dialog, &DialogModel::done, &dialog, [&](const QVariant& result) { line = result.value<Rule>().value; });
    dialog.confirm();
    return line;
}

} // namespace

TEST(RuleEditDialog, WritesTheLineOrRefusesUnderTheField)
{
    struct Case {
        const char* name;
        Filled fields;
        std::optional<QString> line;
        const char* contentError;
        const char* targetError;
    };
    // A row with a line expects both errors to be empty; a row without one expects a single
    // message, under the field at fault. Commas are refused because they separate the parts: the
    // payload "a.test,DIRECT" with target REJECT would give DOMAIN,a.test,DIRECT,REJECT, which
    // reads back with DIRECT as its target. A list payload may keep its commas because they sit
    // inside brackets.
    const QList<Case> cases {
        { "options for an IP type", { RuleAction::GEOIP, u"CN"_s, u"DIRECT"_s, true, true }, u"GEOIP,CN,DIRECT,src,no-resolve"_s, "", "" },
        { "no options for a domain", { RuleAction::DOMAIN, u"CN"_s, u"DIRECT"_s, true, true }, u"DOMAIN,CN,DIRECT"_s, "", "" },
        { "blanks are kept", { RuleAction::DOMAIN_SUFFIX, u" a.test"_s, u"My group"_s }, u"DOMAIN-SUFFIX, a.test,My group"_s, "", "" },
        { "a list payload keeps its commas", { RuleAction::AND, u"((DOMAIN,a.test),(NETWORK,UDP))"_s, u"REJECT"_s },
            u"AND,((DOMAIN,a.test),(NETWORK,UDP)),REJECT"_s, "", "" },
        { "empty payload", { RuleAction::DOMAIN, u""_s, u"DIRECT"_s }, std::nullopt, "Content cannot be empty", "" },
        { "empty target", { RuleAction::DOMAIN, u"a.test"_s, u""_s }, std::nullopt, "", "Rule target cannot be empty" },
        { "a comma in a one-part payload", { RuleAction::DOMAIN, u"a.test,DIRECT"_s, u"REJECT"_s }, std::nullopt,
            "Content cannot contain a comma", "" },
        { "a comma in the target", { RuleAction::IP_CIDR, u"10.0.0.0/8"_s, u"DIRECT,no-resolve"_s }, std::nullopt, "",
            "Rule target cannot contain a comma" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each row, so no error text or option carries over from the row before.
        RuleEditDialogModel dialog(std::nullopt);
        EXPECT_EQ(dialog.title(), u"Add rule"_s);
        EXPECT_EQ(confirmWith(dialog, c.fields), c.line);
        EXPECT_EQ(dialog.contentError(), QString::fromUtf8(c.contentError));
        EXPECT_EQ(dialog.targetError(), QString::fromUtf8(c.targetError));
        // The dialog must be closed exactly when it produced a line; a refusal leaves it open for
        // correction.
        EXPECT_EQ(dialog.closed(), c.line.has_value());
    }
}

TEST(RuleEditDialog, StartsFromTheRuleAndKeepsItsIdAndOrder)
{
    RuleEditDialogModel fresh(std::nullopt);
    EXPECT_EQ(fresh.typeText(), u"DOMAIN"_s);
    EXPECT_EQ(fresh.target(), u"DIRECT"_s);
    EXPECT_EQ(fresh.targetChoices(), (QStringList { u"DIRECT"_s, u"REJECT"_s, u"MATCH"_s }));

    // The line splits into type, payload, target and one option. The id 42 and the order "a3" are
    // not part of the line and have to come through the edit untouched.
    const Rule stored { 42, u"IP-CIDR,10.0.0.0/8,Proxy,no-resolve"_s, u"a3"_s };
    RuleEditDialogModel dialog(stored);
    EXPECT_EQ(dialog.title(), u"Edit rule"_s);
    EXPECT_EQ(dialog.typeText(), u"IP-CIDR"_s);
    EXPECT_EQ(dialog.content(), u"10.0.0.0/8"_s);
    EXPECT_EQ(dialog.target(), u"Proxy"_s);
    EXPECT_TRUE(dialog.noResolve());
    EXPECT_FALSE(dialog.src());
    std::optional<Rule> result;
    QObject::connect(&dialog, &DialogModel::done, &dialog, [&](const QVariant& v) { result = v.value<Rule>(); });
    // Only the payload changes, so the type, the target and no-resolve in the result must come
    // from what the dialog read at the start.
    dialog.setContent(u"192.168.0.0/16"_s);
    dialog.confirm();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (Rule { 42, u"IP-CIDR,192.168.0.0/16,Proxy,no-resolve"_s, u"a3"_s }));

    // A catch-all rule has no payload: it opens, and confirms, without one.
    RuleEditDialogModel match(Rule { 7, u"MATCH,DIRECT"_s, std::nullopt });
    EXPECT_EQ(match.typeText(), u"MATCH"_s);
    // Without a payload field the empty content is no error here, although a DOMAIN rule with
    // empty content is refused.
    EXPECT_FALSE(match.takesContent());
    EXPECT_EQ(match.content(), QString());
    std::optional<Rule> matched;
    QObject::connect(&match, &DialogModel::done, &match, [&](const QVariant& v) { matched = v.value<Rule>(); });
    match.setTarget(u"REJECT"_s);
    match.confirm();
    ASSERT_TRUE(matched);
    EXPECT_EQ(*matched, (Rule { 7, u"MATCH,REJECT"_s, std::nullopt }));
}

TEST(RuleEditDialog, DrivenOnScreenItClosesWithTheNewRule)
{
    PageScene scene;
    ASSERT_TRUE(scene.load(pageUnderLayer("import QtQuick", ""), u"qrc:/test/Rule.qml"_s, { 600, 600 }));
    // The outer optional says whether the dialog has returned, the inner one is what it returned.
    // It is shared so that the coroutine can still write to it if a failed assertion ends the test
    // early.
    auto result = std::make_shared<std::optional<std::optional<Rule>>>();
    // Takes its values as parameters because a coroutine copies those into its own frame, while
    // captures would stay in the lambda object.
    auto run = [](std::shared_ptr<std::optional<std::optional<Rule>>> out, OverlayStack* stack) -> QCoro::Task<> {
        QCoro::Task<std::optional<Rule>> showing = showRuleEditDialog(std::nullopt, stack);
        *out = co_await showing;
    };
    // The returned task is dropped. The coroutine carries on from the event loop, and its end is
    // seen only through result.
    run(result, scene.overlays);
    VT_WAIT_FOR(scene.overlays->top() && scene.overlays->top()->content());
    QQuickItem* dialog = scene.overlays->top()->content();
    // Searches the rule dialog, not whichever overlay is on top, so it stays usable while the
    // picker is open and after it has gone.
    auto find = [&](const QString& name) { return dialog->findChild<QQuickItem*>(name); };
    // Clicks land where the items are once the dialog has scaled in.
    ASSERT_TRUE(waitUntilEntered(scene.overlays->top()));

    // The type picker lists the offered types; picking GEOIP shows the IP options.
    scene.click(find(u"type"_s));
    // The picker is a second overlay above the dialog; the count tells when it has been pushed.
    VT_WAIT_FOR(scene.overlays->count() == 2);
    auto* picker = qobject_cast<OptionsDialogModel*>(scene.overlays->top()->model());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->labels().first(), u"DOMAIN"_s);
    // MATCH is not offered for a new rule, though the dialog can edit a stored one.
    EXPECT_FALSE(picker->labels().contains(u"MATCH"_s));
    picker->choose(int(picker->labels().indexOf(u"GEOIP"_s)));
    // The count drops before the picker has finished leaving, and the new option rows move the
    // buttons. The waits below cover both, so that the next click lands on confirm and not where
    // it used to be.
    VT_WAIT_FOR(scene.overlays->count() == 1);
    VT_WAIT_FOR(find(u"noResolve"_s)->isVisible());
    ASSERT_TRUE(waitUntilExited(scene.overlays));
    ASSERT_TRUE(waitUntilSettled(find(u"confirm"_s)));

    // Confirm with an empty payload: the message under the field, still open.
    scene.click(find(u"confirm"_s));
    EXPECT_TRUE(find(u"contentError"_s)->isVisible());
    EXPECT_EQ(scene.overlays->count(), 1);

    scene.click(find(u"noResolve"_s));
    // The click gives the payload field the keyboard focus that the typed text and the Enter key
    // need.
    scene.click(find(u"content"_s));
    scene.typeText(u"CN"_s);
    // Enter in the payload field confirms.
    QTest::keyClick(&scene.window, Qt::Key_Return);
    VT_WAIT_FOR(result->has_value());
    ASSERT_TRUE(result->value());
    // DIRECT was never picked; it is the target a new dialog starts with.
    EXPECT_EQ(result->value()->value, u"GEOIP,CN,DIRECT,no-resolve"_s);
    // A new rule has no order yet, but already carries a positive id.
    EXPECT_FALSE(result->value()->order);
    EXPECT_GT(result->value()->id, 0);
}
