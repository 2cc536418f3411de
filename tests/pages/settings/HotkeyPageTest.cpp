// The hotkey page: a table of recorded key presses and the texts they show,
// the scan-code table, and the page with its record dialog driven by real
// keys and clicks over a real preferences file.
#include "SettingsPageFixture.h"

#include "app/platform/KeyScanCodes.h"
#include "components/MessageDialogModel.h"
#include "components/OverlayRoute.h"
#include "pages/settings/HotKeyBindings.h"
#include "pages/settings/HotkeyRecordDialogModel.h"
#include "pages/settings/SettingsPageServices.h"

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fills the services with the functions that HotKeyCodes checks directly, so the page tests turn
// key events into codes and held modifiers by the same path and not by a stub.
SettingsPageServices keyServices()
{
    SettingsPageServices services;
    services.hotKeyCode = hotKeyCodeOf;
    services.heldModifiers = keyboardModifiersOf;
    return services;
}

// Two routes lead to one usage number: from the X11 key code, and from the Qt key when there is no
// scan code. hotKeyCodeOf returns the full key code, the usage on the HID keyboard page 7: for A
// that is 0x70000 + 0x04 = 458756.
TEST(HotKeyCodes, X11KeyCodesAndQtKeysGiveTheKeyboardUsages)
{
    // One row by example: X11 code 38 is evdev code 30, the A key, whose usage is 0x04.
    struct Case {
        quint32 x11;
        qint64 usage;
    };
    // The X11 key code is the evdev code plus 8.
    const Case keys[] = { { 38, 0x04 }, { 52, 0x1D }, { 10, 0x1E }, { 19, 0x27 }, { 36, 0x28 }, { 50, 0xE1 },
        { 62, 0xE5 }, { 37, 0xE0 }, { 105, 0xE4 }, { 64, 0xE2 }, { 108, 0xE6 }, { 133, 0xE3 }, { 134, 0xE7 },
        { 107, 0x46 }, { 67, 0x3A }, { 96, 0x45 }, { 191, 0x68 }, { 113, 0x50 }, { 66, 0x39 } };
    for (const Case& c : keys)
        EXPECT_EQ(hidUsageForX11KeyCode(c.x11), c.usage) << c.x11;
    // Zero stands for no scan code and lies below the offset of 8, so it must give no usage
    // instead of wrapping round in unsigned arithmetic.
    EXPECT_EQ(hidUsageForX11KeyCode(0), std::nullopt);
    // Evdev code 84 has no usage to map to; an unmapped key gives an empty optional, not 0 or a
    // neighbour's usage.
    EXPECT_EQ(hidUsageForX11KeyCode(8 + 84), std::nullopt);
    // Shift and 1 arrive from Qt as Key_Exclam, which must give the same 0x1E that X11 code 10
    // gives above.
    EXPECT_EQ(hidUsageForQtKey(Qt::Key_Exclam), 0x1E) << "a shifted symbol is the key it is on";
    EXPECT_EQ(hidUsageForQtKey(Qt::Key_VolumeUp), std::nullopt);
    // Without a scan code the Qt key decides.
    EXPECT_EQ(hotKeyCodeOf(0, Qt::Key_A), 458756);
    // A key with no keyboard usage stays empty through hotKeyCodeOf too; the page offset is not
    // added to a missing value.
    EXPECT_EQ(hotKeyCodeOf(0, Qt::Key_VolumeUp), std::nullopt);
}

TEST(HotKeyLabels, TheTableAndTheBindingTexts)
{
    EXPECT_EQ(hotKeyLabel(keyboardKeyCode(0x04)), u"A"_s);
    EXPECT_EQ(hotKeyLabel(keyboardKeyCode(0x27)), u"0"_s);
    EXPECT_EQ(hotKeyLabel(keyboardKeyCode(0x31)), u"\\"_s);
    EXPECT_EQ(hotKeyLabel(keyboardKeyCode(0x34)), u"\""_s);
    EXPECT_EQ(hotKeyLabel(keyboardKeyCode(0x45)), u"F12"_s);
    EXPECT_EQ(hotKeyLabel(keyboardKeyCode(0x52)), u"↑"_s);
    EXPECT_EQ(hotKeyLabel(keyboardKeyCode(0xE7)), u"⌘"_s);
    EXPECT_EQ(hotKeyLabel(kFnKeyCode), u"FN"_s);
    EXPECT_EQ(hotKeyLabel(keyboardKeyCode(0x32)), u"Unknown"_s) << "a gap in the table";
    EXPECT_EQ(hotKeyLabel(keyboardKeyCode(0x46)), u"Unknown"_s) << "Print Screen";
    // Counts the labelled usages by the "Unknown" fallback, so adding or dropping a table entry
    // changes the sum. The loop must find 82; Fn is added by hand because its code is not reached
    // through these usages.
    int known = 0;
    for (qint64 usage = 0; usage <= 0xFF; ++usage)
        known += hotKeyLabel(keyboardKeyCode(usage)) != u"Unknown";
    EXPECT_EQ(known + 1, 83) << "with Fn";

    // A binding without a key shows the fallback text passed in, which is how the page's rows come
    // to read "No HotKey".
    HotKeyAction binding;
    EXPECT_EQ(hotKeyBindingText(binding, u"No HotKey"_s), u"No HotKey"_s);
    binding = recordedBinding(HotAction::mode, keyboardKeyCode(0x17),
        { KeyboardModifier::shift, KeyboardModifier::control, KeyboardModifier::alt });
    EXPECT_EQ(hotKeyBindingText(binding, {}), u"ALT CTRL SHIFT+T"_s) << "the fixed modifier order";
    // A modifier alone is the key; its own modifier is not recorded with it.
    binding = recordedBinding(HotAction::mode, keyboardKeyCode(0xE5), { KeyboardModifier::shift });
    EXPECT_EQ(hotKeyBindingText(binding, {}), u"SHIFT"_s);
    EXPECT_TRUE(binding.modifiers.isEmpty());
}

TEST(HotKeyChecks, ConfirmRefusesWhatCannotBeAHotKeyAndAnotherActionsOne)
{
    // The list holds one binding, meta, shift and A on start. The conflict case below names the
    // same modifiers in the other order, so the comparison must not depend on the order they were
    // given in.
    const HotKeyAction startBinding = recordedBinding(HotAction::start, keyboardKeyCode(0x04),
        { KeyboardModifier::meta, KeyboardModifier::shift });
    const QList<HotKeyAction> bindings { startBinding };
    struct Case {
        const char* name;
        HotKeyAction edited;
        std::optional<QString> refusal;
    };
    // A default binding has no key; only its action is set, as for an action that was never
    // recorded.
    HotKeyAction none;
    none.action = HotAction::tun;
    // The refusals are message names, not shown texts: the page tests below see them as "Please
    // enter the correct hotkey" and "Hotkey conflict". A modifier as the main key is refused even
    // with another modifier held, and a binding equal to the one stored for its own action passes.
    const Case cases[] = {
        { "no key", none, u"inputCorrectHotkey"_s },
        { "no modifier", recordedBinding(HotAction::tun, keyboardKeyCode(0x04), {}), u"inputCorrectHotkey"_s },
        { "a modifier key held with another",
            recordedBinding(HotAction::tun, keyboardKeyCode(0xE1), { KeyboardModifier::control }), u"inputCorrectHotkey"_s },
        { "Fn held with Caps Lock", recordedBinding(HotAction::tun, kFnKeyCode, { KeyboardModifier::capsLock }),
            u"inputCorrectHotkey"_s },
        { "another action's hot key", recordedBinding(HotAction::tun, keyboardKeyCode(0x04),
                                          { KeyboardModifier::shift, KeyboardModifier::meta }),
            u"hotkeyConflict"_s },
        { "the action's own binding", startBinding, std::nullopt },
        { "free", recordedBinding(HotAction::tun, keyboardKeyCode(0x05), { KeyboardModifier::meta }), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(hotKeyRefusal(c.edited, bindings), c.refusal) << c.name;
}

class HotkeyPage : public SettingsPage {
protected:
    // The controller and the services go into the engine before the page loads, so they are in
    // place when the page is created. The stack then points at this scene's overlays, and the
    // final wait keeps the first click from meeting a page still in motion.
    void openPage()
    {
        scene = std::make_unique<PageScene>();
        installSettingsPageController(scene->engine, &state->controller);
        installSettingsPageServices(scene->engine, keyServices());
        ASSERT_TRUE(scene->load(pageUnderLayer("import QtQuick\nimport Vantorel.Pages.Settings",
                                    "HotkeyManagementPage { anchors.fill: parent }"),
            u"qrc:/test/HotkeyPage.qml"_s, QSizeF(720, 720)));
        stack = scene->overlays;
        ASSERT_TRUE(waitUntilSettled(scene->root.get()));
    }
    // Reads what the row itself shows, not the stored binding, so callers wait for it after a
    // change. The row must exist: the item is used without a null check.
    QString bindingText(const QString& action) const
    {
        return item(u"hotkey_"_s + action)->property("subtitle").toString();
    }
    HotkeyRecordDialogModel* dialog() const { return topModel<HotkeyRecordDialogModel>(); }
    // Opens the dialog from the action's row and waits for the recorder to take focus. Keys are
    // sent to the window and go to the focused item, so a press made sooner could miss the
    // recorder.
    void record(const QString& action)
    {
        click(u"hotkey_"_s + action);
        VT_WAIT_FOR(dialog() != nullptr);
        VT_WAIT_FOR(item(u"recorder"_s)->hasActiveFocus());
    }
    // Presses and lets go the keys, the modifiers held.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // Such test key events carry no native scan code, so the page's codes come from the Qt key
        // here.
        QTest::keyClick(&scene->window, key, modifiers);
    }
    // Joins the visible caps in item order, modifiers first and the main key last, for example
    // "⌘|SHIFT|A". Hidden caps are skipped.
    QString caps() const
    {
        QStringList labels;
        for (QQuickItem* below : itemsBelow(item(u"keyCaps"_s))) {
            if ((below->objectName() == u"keyCap" || below->objectName() == u"mainKeyCap") && below->isVisible())
                labels.append(below->property("label").toString());
        }
        return labels.join(u'|');
    }
    // Confirm, and the message it then shows (empty for none).
    QString confirm()
    {
        click(u"confirm"_s);
        // The page hears the dialog's answer through a queued call, then
        // shows its message at once, if any.
        EXPECT_TRUE(runQueuedCalls());
        MessageDialogModel* message = topModel<MessageDialogModel>();
        if (!message)
            return QString();
        const QString text = message->message();
        message->confirm();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand
        // in a function that returns a string.
        EXPECT_TRUE(QTest::qWaitFor([this] { return topModel<MessageDialogModel>() == nullptr; }, 5000));
        return text;
    }
};

TEST_F(HotkeyPage, RecordedKeysAndTheTextsTheyShow)
{
    openPage();
    for (const char* action : { "start", "view", "mode", "proxy", "tun" })
        EXPECT_EQ(bindingText(QString::fromLatin1(action)), u"No HotKey"_s) << action;
    EXPECT_EQ(item(u"hotkey_mode"_s)->property("title").toString(), u"Switch mode"_s);

    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* caps;
        const char* text;
    };
    // The cases run in turn on the same action, so each after the first starts with the previous
    // binding. Print Screen has a usage but no label: it can be bound and shows as "Unknown".
    const Case cases[] = {
        { "command, shift and A", Qt::Key_A, Qt::MetaModifier | Qt::ShiftModifier, "⌘|SHIFT|A", "⌘ SHIFT+A" },
        { "control, alt and T", Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, "ALT|CTRL|T", "ALT CTRL+T" },
        { "a shifted digit", Qt::Key_Exclam, Qt::ShiftModifier, "SHIFT|1", "SHIFT+1" },
        { "Print Screen", Qt::Key_Print, Qt::ControlModifier, "CTRL|Unknown", "CTRL+Unknown" },
        { "F5", Qt::Key_F5, Qt::AltModifier, "ALT|F5", "ALT+F5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record(u"proxy"_s);
        // The prompt to press a key shows only while the action is unbound, which here is the
        // first case alone.
        EXPECT_TRUE(item(u"pressPrompt"_s)->isVisible() == (bindingText(u"proxy"_s) == u"No HotKey"_s));
        // A first press is replaced by the next.
        press(Qt::Key_Z, Qt::AltModifier);
        // Only this press may remain: had the ALT+Z before it been kept or merged, the caps would
        // show it.
        press(c.key, c.modifiers);
        EXPECT_EQ(caps(), QString::fromUtf8(c.caps));
        EXPECT_EQ(confirm(), QString());
        VT_WAIT_FOR(bindingText(u"proxy"_s) == QString::fromUtf8(c.text));
    }
    saveScreenshot(scene->window, u"hotkey-page.png"_s);
    // Five confirmed recordings for one action leave one saved entry, because each replaces the
    // last.
    EXPECT_EQ(state->savedConfig().hotKeyActions.size(), 1);
}

// The refusal is kept apart from the binding, as a set of actions. The row adds the notice after
// its hot key text, other rows stay as they were, and clearing the set brings the plain text back.
TEST_F(HotkeyPage, AKeyTheSystemRefusedSaysSoOnItsRow)
{
    openPage();
    record(u"tun"_s);
    press(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(confirm(), QString());
    VT_WAIT_FOR(bindingText(u"tun"_s) == u"ALT CTRL+T"_s);
    // As the registration reports it.
    container->refusedHotKeysProvider.set({ HotAction::tun });
    VT_WAIT_FOR(bindingText(u"tun"_s) == u"ALT CTRL+T · The system refused this key, so it does not work"_s);
    EXPECT_EQ(bindingText(u"proxy"_s), u"No HotKey"_s);
    container->refusedHotKeysProvider.set({});
    VT_WAIT_FOR(bindingText(u"tun"_s) == u"ALT CTRL+T"_s);
}

TEST_F(HotkeyPage, ConfirmRefusalsRemoveAndKeysThatReachNothingElse)
{
    openPage();
    record(u"start"_s);
    // Escape, Enter, Space and Tab are recorded, not acted on: the dialog
    // stays and neither of its buttons is pressed.
    press(Qt::Key_Escape);
    // Escape would otherwise close the dialog, so its presence is checked before the caps are
    // read; Tab, which could move the focus away, gets the same check below.
    ASSERT_TRUE(dialog());
    EXPECT_EQ(caps(), u"ESCAPE"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(caps(), u"ENTER"_s);
    press(Qt::Key_Space);
    EXPECT_EQ(caps(), u"SPACE"_s);
    press(Qt::Key_Tab);
    ASSERT_TRUE(dialog());
    EXPECT_EQ(caps(), u"TAB"_s);
    EXPECT_EQ(bindingText(u"start"_s), u"No HotKey"_s);
    // Recording changes only the dialog; nothing reaches the bindings before Confirm.
    EXPECT_TRUE(container->hotKeyActionsProvider.value().isEmpty());
    press(Qt::Key_A, Qt::MetaModifier | Qt::ShiftModifier);
    saveScreenshot(scene->window, u"hotkey-record-dialog.png"_s);
    EXPECT_EQ(confirm(), QString());
    VT_WAIT_FOR(bindingText(u"start"_s) == u"⌘ SHIFT+A"_s);

    // Its own binding confirmed again is no conflict.
    record(u"start"_s);
    EXPECT_EQ(caps(), u"⌘|SHIFT|A"_s);
    EXPECT_EQ(confirm(), QString());
    EXPECT_EQ(bindingText(u"start"_s), u"⌘ SHIFT+A"_s);

    // Another action's combination, a key alone, a modifier alone: refused, nothing stored.
    record(u"view"_s);
    press(Qt::Key_A, Qt::ShiftModifier | Qt::MetaModifier);
    EXPECT_EQ(confirm(), u"Hotkey conflict"_s);
    record(u"view"_s);
    press(Qt::Key_A);
    EXPECT_EQ(confirm(), u"Please enter the correct hotkey"_s);
    record(u"view"_s);
    // Shift arrives with its own modifier flag set, yet shows as one cap, not "SHIFT|SHIFT",
    // because a key's own modifier is not recorded with it.
    press(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(caps(), u"SHIFT"_s);
    EXPECT_EQ(confirm(), u"Please enter the correct hotkey"_s);
    EXPECT_EQ(bindingText(u"view"_s), u"No HotKey"_s);
    // The one entry is the binding of start; the three refused attempts on view added none.
    EXPECT_EQ(state->savedConfig().hotKeyActions.size(), 1);

    // Remove on an unbound action stores it unbound; on a bound one unbinds it.
    record(u"tun"_s);
    click(u"remove"_s);
    // An unbound action has no visible text to wait for, so the wait is on the second entry
    // appearing.
    VT_WAIT_FOR(container->hotKeyActionsProvider.value().size() == 2);
    record(u"start"_s);
    click(u"remove"_s);
    VT_WAIT_FOR(bindingText(u"start"_s) == u"No HotKey"_s);
    const QList<HotKeyAction> saved = state->savedConfig().hotKeyActions;
    // Removing keeps the entry and empties its key, so start is still first and tun, added later,
    // second.
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved.at(0).action, HotAction::start);
    EXPECT_FALSE(saved.at(0).key);
    EXPECT_EQ(saved.at(1).action, HotAction::tun);
    EXPECT_FALSE(saved.at(1).key);
}

} // namespace
