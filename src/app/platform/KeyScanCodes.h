#pragma once

#include "model/Enums.h"

#include <QList>
#include <QtGlobal>

#include <optional>

namespace vantorel {

// The USB HID keyboard usage (without its page) of an X11 key code, the
// physical key's evdev code plus 8; none for a key without one.
std::optional<qint64> hidUsageForX11KeyCode(quint32 keyCode);

// The usage of the key a Qt key code names, for platforms that give no scan
// code: a shifted symbol counts as the key it is on; none for other keys.
std::optional<qint64> hidUsageForQtKey(int key);

// The key code a hot key is recorded with: the HID usage page 0x07 in the
// upper 16 bits and the usage below, from the native scan code where the
// platform gives one (X11), else from the Qt key; none when neither names a key.
std::optional<qint64> hotKeyCodeOf(quint32 nativeScanCode, int qtKey);

// The held modifiers a key event reports, in their fixed order (Qt's Control
// is the Command key on macOS, its Meta the Control key).
QList<KeyboardModifier> keyboardModifiersOf(Qt::KeyboardModifiers modifiers);

} // namespace vantorel
