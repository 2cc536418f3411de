/*
 * Drives the dialog models and the busy action directly, with no window: a dialog case sets up a
 * model, spies on its done signal and calls what a view would call. The answer travels as the
 * first argument of that signal, and results() gathers these arguments so that one comparison
 * checks both how many answers came and what they were. Refused input shows as a signal that does
 * not come. The last case runs on a clock moved by hand, so its time limits are met to the
 * millisecond without sleeping.
 */
#include "ManualClock.h"

#include "common/ClockWait.h"
#include "components/BusyAction.h"
#include "components/InputDialogModel.h"
#include "components/KeyValueDialogModel.h"
#include "components/MessageDialogModel.h"
#include "components/OptionsDialogModel.h"
#include "components/TextInputDialogModel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {
// Each emission must carry at least one argument, since at(0) needs it. The whole list is
// compared, so a second answer fails a test just as a missing one does.
QVariantList results(const QSignalSpy& spy)
{
    QVariantList list;
    for (const auto& args : spy)
        list.append(args.at(0));
    return list;
}
} // namespace

TEST(DialogModels, MessageDialogConfirmCancelAndDefaultTitle)
{
    // With nullopt for the title the dialog falls back to `tip`; the last argument is what
    // cancelable() reports.
    MessageDialogModel dialog(u"Delete?"_s, std::nullopt, false);
    EXPECT_EQ(dialog.title(), u"tip"_s);
    EXPECT_FALSE(dialog.cancelable());
    QSignalSpy done(&dialog, &DialogModel::done);
    dialog.confirm();
    dialog.cancel(); // a dialog closes once
    EXPECT_EQ(results(done), QVariantList { true });

    MessageDialogModel other(u"x"_s, u"Title"_s, true);
    QSignalSpy otherDone(&other, &DialogModel::done);
    other.cancel();
    // Cancelling is an answer too: false is emitted, so a waiting caller is not left without one.
    EXPECT_EQ(results(otherDone), QVariantList { false });
    EXPECT_EQ(other.title(), u"Title"_s);
}

TEST(DialogModels, InputDialogResetOnlyWhenTheOpeningTextDiffers)
{
    InputDialogModel same;
    same.setValue(u"30"_s);
    // 30 against 30 leaves nothing to go back to, so no reset is offered.
    same.setResetValue(u"30"_s);
    EXPECT_FALSE(same.showReset());

    InputDialogModel dialog;
    dialog.setValue(u"45"_s);
    dialog.setResetValue(u"30"_s);
    EXPECT_TRUE(dialog.showReset());
    dialog.edit(u"30"_s); // typing does not change the buttons
    EXPECT_TRUE(dialog.showReset());
    QSignalSpy done(&dialog, &DialogModel::done);
    // reset() closes the dialog with the reset value itself; no submit() follows.
    dialog.reset();
    EXPECT_EQ(results(done), QVariantList { u"30"_s });
}

TEST(DialogModels, InputDialogValidationKeepsItOpen)
{
    // Handed over by address, so it is declared before the dialog and destroyed after it.
    TextValidator validator;
    validator.setRule(TextValidator::Rule::Port);
    validator.setLabel(u"Port"_s);
    InputDialogModel dialog;
    dialog.setValidator(&validator);
    dialog.setValue(u"7890"_s);
    QSignalSpy done(&dialog, &DialogModel::done);
    // By default each edit is checked at once: 80 is below 1024, so the error stands before
    // anything is submitted.
    dialog.edit(u"80"_s);
    EXPECT_EQ(dialog.errorText(), u"Port must be between 1024 and 49151"_s);
    // With an error standing, submit() emits nothing and the text can still be corrected to 8080.
    dialog.submit();
    EXPECT_EQ(done.count(), 0);
    dialog.edit(u"8080"_s);
    EXPECT_EQ(dialog.errorText(), QString());
    dialog.submit();
    EXPECT_EQ(results(done), QVariantList { u"8080"_s });

    // Without a validator an empty text is a valid answer.
    InputDialogModel free;
    QSignalSpy freeDone(&free, &DialogModel::done);
    free.submit();
    EXPECT_EQ(results(freeDone), QVariantList { QString() });

    // Validation on leaving the field: typing alone shows no error.
    InputDialogModel onUnfocus;
    onUnfocus.setValidateMode(InputDialogModel::ValidateMode::OnUnfocus);
    onUnfocus.setRule(validation::validateUrlField);
    onUnfocus.edit(u"x"_s);
    EXPECT_EQ(onUnfocus.errorText(), QString());
    // Leaving the field runs the check that edit() put off.
    onUnfocus.leaveField();
    EXPECT_EQ(onUnfocus.errorText(), u"Value must be a url"_s);
}

TEST(DialogModels, TextInputDialogSubmitNeedsText)
{
    TextInputDialogModel dialog;
    dialog.setValue(u"old"_s);
    dialog.setDefaultValue(u"default"_s);
    EXPECT_TRUE(dialog.showReset());
    QSignalSpy done(&dialog, &DialogModel::done);
    // Unlike the input dialog without a validator, this one does not take an empty text as an
    // answer.
    dialog.edit(QString());
    dialog.submit();
    EXPECT_EQ(done.count(), 0);
    dialog.edit(u"new"_s);
    dialog.submit();
    EXPECT_EQ(results(done), QVariantList { u"new"_s });

    TextInputDialogModel same;
    same.setValue(u"d"_s);
    same.setDefaultValue(u"d"_s);
    EXPECT_FALSE(same.showReset());
}

TEST(DialogModels, KeyValueDialogTextOrPair)
{
    // Without a key field the answer is the bare value, not a pair.
    KeyValueDialogModel single(u"Edit"_s, std::nullopt, Field { u"Value"_s, u"v"_s, {} });
    QSignalSpy singleDone(&single, &DialogModel::done);
    single.confirm();
    EXPECT_EQ(results(singleDone), QVariantList { u"v"_s });

    // A rule returns the error text, or nullopt when the text is acceptable. This one accepts an
    // empty text, so the empty-key error below comes from the dialog.
    const auto noSpaces = [](const QString& text) -> std::optional<QString> {
        return text.contains(u' ') ? std::optional(u"no spaces"_s) : std::nullopt;
    };
    KeyValueDialogModel pair(u"Host"_s, Field { u"Domain"_s, QString(), noSpaces }, Field { u"IP"_s, QString(), {} });
    QSignalSpy pairDone(&pair, &DialogModel::done);
    // Both fields are checked in one go, so both errors show after a single press.
    pair.confirm();
    EXPECT_EQ(pairDone.count(), 0);
    EXPECT_EQ(pair.keyError(), u"Key cannot be empty"_s);
    EXPECT_EQ(pair.valueError(), u"Value cannot be empty"_s);
    pair.editKey(u"a b"_s); // the field's own rule wins
    EXPECT_EQ(pair.keyError(), u"no spaces"_s);
    pair.editKey(u"example.com"_s);
    pair.editValue(u"1.2.3.4"_s);
    pair.confirm();
    // The outer list holds the emissions, the inner one the key and value of the single answer.
    // The extra parentheses keep the macro from splitting its arguments at the commas.
    EXPECT_EQ(results(pairDone), (QVariantList { QVariantList { u"example.com"_s, u"1.2.3.4"_s } }));
    const Field field { u"L"_s, u"v"_s, {} };
    EXPECT_TRUE(field.toString().startsWith(u"Field(label: "_s));
}

TEST(DialogModels, OptionsDialogChoosesAnOption)
{
    OptionsDialogModel dialog;
    dialog.setOptions(QVariantList { QVariant(1), QVariant(2), QVariant(3) });
    dialog.setValue(QVariant(2));
    dialog.setTextBuilder([](const QVariant& v) -> QString { return u"#"_s + v.toString(); });
    EXPECT_EQ(dialog.labels(), (QStringList { u"#1"_s, u"#2"_s, u"#3"_s }));
    EXPECT_EQ(dialog.currentIndex(), 1);
    QSignalSpy done(&dialog, &DialogModel::done);
    // Valid indexes are 0 to 2; 7 is ignored and the dialog stays open.
    dialog.choose(7);
    EXPECT_EQ(done.count(), 0);
    // The argument is an index, the answer is the option there: index 2 gives 3.
    dialog.choose(2);
    EXPECT_EQ(results(done), QVariantList { QVariant(3) });
}

TEST(BusyActionTest, StaysBusyForTheMinimumAndRunsOncePerPress)
{
    test::ManualClock clock;
    BusyAction action;
    action.setClock(clock);
    action.setMinimum(80ms);
    int runs = 0;
    action.setAction([&]() -> QCoro::Task<bool> {
        ++runs;
        co_return false;
    });
    QSignalSpy failed(&action, &BusyAction::failed);
    // The second press comes while the first is still busy and is dropped, so the action runs
    // once.
    action.press();
    action.press();
    EXPECT_TRUE(action.busy());
    EXPECT_EQ(runs, 1);
    clock.advance(79ms);
    EXPECT_TRUE(action.busy()) << "the action answered at once";
    clock.advance(1ms);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(action.busy());

    // Success keeps it busy (its route closes); a throwing action counts as failure.
    QSignalSpy succeeded(&action, &BusyAction::succeeded);
    action.setAction([]() -> QCoro::Task<bool> { co_return true; });
    action.press();
    clock.advance(80ms);
    EXPECT_EQ(succeeded.count(), 1);
    EXPECT_TRUE(action.busy());

    BusyAction throwing;
    throwing.setClock(clock);
    throwing.setMinimum(1ms);
    // The action takes 5 ms against a minimum of 1 ms, so here the end of the action decides when
    // busy drops, not the minimum.
    throwing.setAction([&clock]() -> QCoro::Task<bool> {
        ClockWait wait(clock, 5ms);
        co_await wait;
        throw std::runtime_error("down");
    });
    QSignalSpy throwFailed(&throwing, &BusyAction::failed);
    throwing.press();
    clock.advance(4ms);
    EXPECT_TRUE(throwing.busy()) << "the action still runs";
    clock.advance(1ms);
    EXPECT_EQ(throwFailed.count(), 1);
    EXPECT_FALSE(throwing.busy());
}
