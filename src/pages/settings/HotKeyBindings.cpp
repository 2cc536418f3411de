/*
 * Turns key codes into readable labels and holds the rules for recording, checking and storing
 * hotkey bindings. recordedBinding builds a binding from a pressed key and the held modifiers,
 * hotKeyRefusal decides whether it may be used, and withHotKeyAction puts it into the list. These
 * functions change nothing outside themselves and return their results; the only shared data are
 * constant tables built on first use.
 */
#include "pages/settings/HotKeyBindings.h"

#include "common/EnumInfo.h"

#include <QHash>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

QHash<qint64, QString> buildLabels()
{
    QHash<qint64, QString> labels;
    // The letters are consecutive: 0x04 + 0 is A and 0x04 + 25 = 0x1D is Z.
    for (int i = 0; i < 26; ++i)
        labels.insert(keyboardKeyCode(0x04 + i), QString(QChar(u'A' + i)));
    for (int i = 0; i < 9; ++i)
        labels.insert(keyboardKeyCode(0x1E + i), QString::number(i + 1));
    // Zero follows nine in the code order: 0x1E + 8 = 0x26 is 9, so 0x27 needs its own insert.
    labels.insert(keyboardKeyCode(0x27), u"0"_s);
    // The position in each of these lists sets the code, so an entry may not be moved or left out.
    // "-" is at index 5 and gets 0x28 + 5 = 0x2D.
    const QStringList named = { u"ENTER"_s, u"ESCAPE"_s, u"BACKSPACE"_s, u"TAB"_s, u"SPACE"_s, u"-"_s, u"="_s, u"["_s,
        u"]"_s, u"\\"_s };
    for (int i = 0; i < named.size(); ++i)
        labels.insert(keyboardKeyCode(0x28 + i), named.at(i));
    // This list starts at 0x33 because the one above ends at 0x31 and 0x32 has no label. Its last
    // entry, CAPSLOCK, falls on 0x39, the code modifierKeyCodes uses.
    const QStringList punctuation = { u";"_s, u"\""_s, u"`"_s, u","_s, u"."_s, u"/"_s, u"CAPSLOCK"_s };
    for (int i = 0; i < punctuation.size(); ++i)
        labels.insert(keyboardKeyCode(0x33 + i), punctuation.at(i));
    for (int i = 0; i < 12; ++i)
        labels.insert(keyboardKeyCode(0x3A + i), u"F"_s + QString::number(i + 1));
    const QStringList navigation = { u"HOME"_s, u"PAGEUP"_s, u"DELETE"_s, u"END"_s, u"PAGEDOWN"_s, u"→"_s, u"←"_s,
        u"↓"_s, u"↑"_s };
    for (int i = 0; i < navigation.size(); ++i)
        labels.insert(keyboardKeyCode(0x4A + i), navigation.at(i));
    const QStringList modifiers = { u"CTRL"_s, u"SHIFT"_s, u"ALT"_s, u"⌘"_s };
    for (int i = 0; i < 4; ++i) {
        // Each modifier has two codes four apart that share one label: 0xE0 and 0xE4 both read
        // CTRL.
        labels.insert(keyboardKeyCode(0xE0 + i), modifiers.at(i));
        labels.insert(keyboardKeyCode(0xE4 + i), modifiers.at(i));
    }
    labels.insert(kFnKeyCode, u"FN"_s);
    return labels;
}

const QHash<qint64, QString>& labels()
{
    static const QHash<qint64, QString> table = buildLabels();
    return table;
}

} // namespace

QString hotKeyLabel(qint64 code)
{
    return labels().value(code, u"Unknown"_s);
}

// The returned reference stays valid because the lists are static. None of them may be empty,
// since modifierLabel takes the first code.
const QList<qint64>& modifierKeyCodes(KeyboardModifier modifier)
{
    static const QList<qint64> alt { keyboardKeyCode(0xE2), keyboardKeyCode(0xE6) };
    static const QList<qint64> capsLock { keyboardKeyCode(0x39) };
    static const QList<qint64> control { keyboardKeyCode(0xE0), keyboardKeyCode(0xE4) };
    static const QList<qint64> fn { kFnKeyCode };
    static const QList<qint64> meta { keyboardKeyCode(0xE3), keyboardKeyCode(0xE7) };
    static const QList<qint64> shift { keyboardKeyCode(0xE1), keyboardKeyCode(0xE5) };
    switch (modifier) {
    case KeyboardModifier::alt:
        return alt;
    case KeyboardModifier::capsLock:
        return capsLock;
    case KeyboardModifier::control:
        return control;
    case KeyboardModifier::fn:
        return fn;
    case KeyboardModifier::meta:
        return meta;
    case KeyboardModifier::shift:
        // Shift leaves the switch and is returned at the end, which gives the function a value on
        // every path.
        break;
    }
    return shift;
}

QString modifierLabel(KeyboardModifier modifier)
{
    return hotKeyLabel(modifierKeyCodes(modifier).first());
}

bool isModifierKey(qint64 code)
{
    for (KeyboardModifier modifier : enumValues<KeyboardModifier>()) {
        if (modifierKeyCodes(modifier).contains(code))
            return true;
    }
    return false;
}

QString hotKeyBindingText(const HotKeyAction& binding, const QString& noHotKey)
{
    if (!binding.key)
        return noHotKey;
    QStringList names;
    for (KeyboardModifier modifier : binding.modifiers)
        names.append(modifierLabel(modifier));
    const QString key = hotKeyLabel(*binding.key);
    // Modifiers are joined by spaces and the key follows a plus sign, as in "CTRL SHIFT+A".
    return names.isEmpty() ? key : names.join(u' ') + u'+' + key;
}

HotKeyAction recordedBinding(HotAction action, qint64 code, const QList<KeyboardModifier>& held)
{
    HotKeyAction binding;
    binding.action = action;
    binding.key = code;
    for (KeyboardModifier modifier : enumValues<KeyboardModifier>()) {
        // A modifier is left out when the pressed key is that modifier itself: pressing 0xE0 while
        // control is held records the key without control. hotKeyRefusal then turns such a binding
        // down.
        if (held.contains(modifier) && !modifierKeyCodes(modifier).contains(code))
            binding.modifiers.insert(modifier);
    }
    return binding;
}

std::optional<QString> hotKeyRefusal(const HotKeyAction& edited, const QList<HotKeyAction>& bindings)
{
    // A usable binding needs a key that is not a modifier plus at least one modifier. The returned
    // strings are text keys, not finished messages.
    if (!edited.key || edited.modifiers.isEmpty() || isModifierKey(*edited.key))
        return u"inputCorrectHotkey"_s;
    const QSet<KeyboardModifier> modifiers(edited.modifiers.begin(), edited.modifiers.end());
    for (const HotKeyAction& other : bindings) {
        // The action's own earlier binding is no conflict, because the edited one takes its place.
        // Bindings without a key never match, since the edited key is set by now.
        if (other.action == edited.action || other.key != edited.key)
            continue;
        // Compared as sets, so control with shift conflicts with shift and control.
        if (QSet<KeyboardModifier>(other.modifiers.begin(), other.modifiers.end()) == modifiers)
            return u"hotkeyConflict"_s;
    }
    return std::nullopt;
}

QList<HotKeyAction> withHotKeyAction(QList<HotKeyAction> bindings, const HotKeyAction& binding)
{
    // An existing action keeps its place in the list and only the first match is replaced; a new
    // action goes to the end. The list is taken by value, so the caller's own copy stays
    // unchanged.
    for (HotKeyAction& existing : bindings) {
        if (existing.action == binding.action) {
            existing = binding;
            return bindings;
        }
    }
    bindings.append(binding);
    return bindings;
}

} // namespace vantorel
