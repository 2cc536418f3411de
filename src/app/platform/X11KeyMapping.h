#pragma once

#include "model/Enums.h"

#include <QList>

#include <optional>

namespace vantorel {

// The X11 key symbol of a USB HID keyboard usage (with or without the keyboard
// page 7 in the upper 16 bits); none for keys without one.
std::optional<quint32> x11KeysymForUsage(qint64 usage);

// The X11 modifier mask of the modifiers; none when one has no X11 modifier (fn).
std::optional<quint16> x11ModifierMask(const QList<KeyboardModifier>& modifiers);

// X11 modifier bits.
inline constexpr quint16 kX11ShiftMask = 1 << 0;
inline constexpr quint16 kX11LockMask = 1 << 1;
inline constexpr quint16 kX11ControlMask = 1 << 2;
inline constexpr quint16 kX11Mod1Mask = 1 << 3; // Alt
inline constexpr quint16 kX11Mod2Mask = 1 << 4; // Num Lock
inline constexpr quint16 kX11Mod4Mask = 1 << 6; // Super

} // namespace vantorel
