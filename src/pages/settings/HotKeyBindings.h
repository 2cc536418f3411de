#pragma once

// Hot-key bindings as the hotkey page shows and checks them: the labels of
// the physical keys (a key code is the HID usage page in the upper 16 bits
// and the usage id in the lower), the physical keys of each modifier, the
// binding text, what a key press records and what Confirm refuses.

#include "model/config/HotKeyAction.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantorel {

// The code of a key of the keyboard page (0x07).
constexpr qint64 keyboardKeyCode(qint64 usage)
{
    return (qint64(0x07) << 16) | usage;
}
// The Fn key: usage 0x12 of page 0.
inline constexpr qint64 kFnKeyCode = 0x12;

// The key cap's text; "Unknown" for a key outside the table.
QString hotKeyLabel(qint64 code);
// The physical keys that produce the modifier, the first one naming it.
const QList<qint64>& modifierKeyCodes(KeyboardModifier modifier);
QString modifierLabel(KeyboardModifier modifier);
bool isModifierKey(qint64 code);

// "No HotKey" (given, in the current language) without a key; else the
// modifiers' labels joined by " ", "+", then the key's label.
QString hotKeyBindingText(const HotKeyAction& binding, const QString& noHotKey);

// A key down (or repeat) while recording: the key, and the held modifiers in
// their fixed order except the one the key itself belongs to.
HotKeyAction recordedBinding(HotAction action, qint64 code, const QList<KeyboardModifier>& held);

// The message key Confirm answers with, or none when the binding may be
// stored: no key, no modifier, or a key that is itself a modifier, is
// "inputCorrectHotkey"; the same hot key bound to another action is
// "hotkeyConflict" (an action's own binding is no conflict).
std::optional<QString> hotKeyRefusal(const HotKeyAction& edited, const QList<HotKeyAction>& bindings);

// The list with the action's binding replaced in place, or appended.
QList<HotKeyAction> withHotKeyAction(QList<HotKeyAction> bindings, const HotKeyAction& binding);

} // namespace vantorel
