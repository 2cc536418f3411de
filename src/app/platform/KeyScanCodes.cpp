/*
 * Translates key events into the key codes and modifiers that hot keys are recorded with.
 * hotKeyCodeOf tries the physical key first, from the X11 key code through a table, then falls
 * back to the Qt key, through range arithmetic and a hash. Both routes return a bare usage, and
 * the HID page is added in one place at the end.
 */
#include "app/platform/KeyScanCodes.h"

#include <QGuiApplication>
#include <QHash>

#include <array>

namespace vantorel {

namespace {

// HID usages by evdev code, 0 where the code has none.
constexpr std::array<quint8, 128> kEvdevUsages = {
    0x00, 0x29, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x2D, 0x2E, 0x2A, 0x2B, // 0-15
    0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C, 0x12, 0x13, 0x2F, 0x30, 0x28, 0xE0, 0x04, 0x16, // 16-31
    0x07, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F, 0x33, 0x34, 0x35, 0xE1, 0x31, 0x1D, 0x1B, 0x06, 0x19, // 32-47
    0x05, 0x11, 0x10, 0x36, 0x37, 0x38, 0xE5, 0x55, 0xE2, 0x2C, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, // 48-63
    0x3F, 0x40, 0x41, 0x42, 0x43, 0x53, 0x47, 0x5F, 0x60, 0x61, 0x56, 0x5C, 0x5D, 0x5E, 0x57, 0x59, // 64-79
    0x5A, 0x5B, 0x62, 0x63, 0x00, 0x00, 0x64, 0x44, 0x45, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 80-95
    0x58, 0xE4, 0x54, 0x46, 0xE6, 0x00, 0x4A, 0x52, 0x4B, 0x50, 0x4F, 0x4D, 0x51, 0x4E, 0x49, 0x4C, // 96-111
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x48, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE3, 0xE7, 0x65, // 112-127
};

// evdev KEY_F13 to KEY_F24.
constexpr quint32 kEvdevF13 = 183;
constexpr quint32 kEvdevF24 = 194;

} // namespace

std::optional<qint64> hidUsageForX11KeyCode(quint32 keyCode)
{
    // X11 key codes are evdev codes plus 8; a smaller value would wrap around in the unsigned
    // subtraction below.
    if (keyCode < 8)
        return std::nullopt;
    const quint32 evdev = keyCode - 8;
    // These codes lie beyond the 128 table entries, so they are handled before the size check
    // would reject them. Key code 191 is evdev 183 and gives 0x68; key code 202 gives 0x73.
    if (evdev >= kEvdevF13 && evdev <= kEvdevF24)
        return qint64(0x68 + (evdev - kEvdevF13));
    // The size test must stay first, as it guards the index. Key code 38 passes as evdev 30 and
    // gives 0x04.
    if (evdev >= kEvdevUsages.size() || kEvdevUsages[evdev] == 0)
        return std::nullopt;
    return qint64(kEvdevUsages[evdev]);
}

std::optional<qint64> hidUsageForQtKey(int key)
{
    // Letters are consecutive in both Qt and HID, so the offset carries over: Key_C is 2 after
    // Key_A and gives 0x06.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return qint64(0x04 + (key - Qt::Key_A));
    // HID places 0 after 9 and not before 1, so Key_9 gives 0x26 here and Key_0 is left to the
    // hash with 0x27.
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return qint64(0x1E + (key - Qt::Key_1));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return qint64(0x3A + (key - Qt::Key_F1));
    // A range of its own, because the HID usages are not continuous here: F12 ends at 0x45 and F13
    // starts at 0x68.
    if (key >= Qt::Key_F13 && key <= Qt::Key_F24)
        return qint64(0x68 + (key - Qt::Key_F13));
#ifdef Q_OS_MACOS
    // Qt names the Command key Control on macOS, and the Control key Meta.
    constexpr qint64 kControlUsage = 0xE3;
    constexpr qint64 kMetaUsage = 0xE0;
#else
    constexpr qint64 kControlUsage = 0xE0;
    constexpr qint64 kMetaUsage = 0xE3;
#endif
    // Shifted symbols follow the US layout: Key_Exclam shares 0x1E with Key_1. Qt's Shift,
    // Control, Alt and Meta codes do not tell left from right, so they get the left key's usage.
    static const QHash<int, qint64> others = {
        { Qt::Key_0, 0x27 }, { Qt::Key_Return, 0x28 }, { Qt::Key_Enter, 0x28 }, { Qt::Key_Escape, 0x29 },
        { Qt::Key_Backspace, 0x2A }, { Qt::Key_Tab, 0x2B }, { Qt::Key_Backtab, 0x2B }, { Qt::Key_Space, 0x2C },
        { Qt::Key_Minus, 0x2D }, { Qt::Key_Underscore, 0x2D }, { Qt::Key_Equal, 0x2E }, { Qt::Key_Plus, 0x2E },
        { Qt::Key_BracketLeft, 0x2F }, { Qt::Key_BraceLeft, 0x2F }, { Qt::Key_BracketRight, 0x30 },
        { Qt::Key_BraceRight, 0x30 }, { Qt::Key_Backslash, 0x31 }, { Qt::Key_Bar, 0x31 }, { Qt::Key_Semicolon, 0x33 },
        { Qt::Key_Colon, 0x33 }, { Qt::Key_Apostrophe, 0x34 }, { Qt::Key_QuoteDbl, 0x34 }, { Qt::Key_QuoteLeft, 0x35 },
        { Qt::Key_AsciiTilde, 0x35 }, { Qt::Key_Comma, 0x36 }, { Qt::Key_Less, 0x36 }, { Qt::Key_Period, 0x37 },
        { Qt::Key_Greater, 0x37 }, { Qt::Key_Slash, 0x38 }, { Qt::Key_Question, 0x38 }, { Qt::Key_Exclam, 0x1E },
        { Qt::Key_At, 0x1F }, { Qt::Key_NumberSign, 0x20 }, { Qt::Key_Dollar, 0x21 }, { Qt::Key_Percent, 0x22 },
        { Qt::Key_AsciiCircum, 0x23 }, { Qt::Key_Ampersand, 0x24 }, { Qt::Key_Asterisk, 0x25 },
        { Qt::Key_ParenLeft, 0x26 }, { Qt::Key_ParenRight, 0x27 }, { Qt::Key_CapsLock, 0x39 }, { Qt::Key_Print, 0x46 },
        { Qt::Key_ScrollLock, 0x47 }, { Qt::Key_Pause, 0x48 }, { Qt::Key_Insert, 0x49 }, { Qt::Key_Home, 0x4A },
        { Qt::Key_PageUp, 0x4B }, { Qt::Key_Delete, 0x4C }, { Qt::Key_End, 0x4D }, { Qt::Key_PageDown, 0x4E },
        { Qt::Key_Right, 0x4F }, { Qt::Key_Left, 0x50 }, { Qt::Key_Down, 0x51 }, { Qt::Key_Up, 0x52 },
        { Qt::Key_NumLock, 0x53 }, { Qt::Key_Menu, 0x65 }, { Qt::Key_Control, kControlUsage },
        { Qt::Key_Shift, 0xE1 }, { Qt::Key_Alt, 0xE2 }, { Qt::Key_Meta, kMetaUsage }, { Qt::Key_AltGr, 0xE6 },
        { Qt::Key_Super_L, 0xE3 }, { Qt::Key_Super_R, 0xE7 },
    };
    const auto found = others.constFind(key);
    return found == others.constEnd() ? std::nullopt : std::optional<qint64>(found.value());
}

std::optional<qint64> hotKeyCodeOf(quint32 nativeScanCode, int qtKey)
{
    std::optional<qint64> usage;
    // The numbering of native scan codes depends on the platform; only under xcb is it the X11 key
    // code that the lookup expects. Zero means that the event carries none.
    if (nativeScanCode != 0 && QGuiApplication::platformName() == QLatin1String("xcb"))
        usage = hidUsageForX11KeyCode(nativeScanCode);
    // Also reached under X11 when the key code has no usage, so the Qt key is a second chance
    // there.
    if (!usage)
        usage = hidUsageForQtKey(qtKey);
    if (!usage)
        return std::nullopt;
    // Key A with usage 0x04 becomes 0x70004.
    return (qint64(0x07) << 16) | *usage;
}

QList<KeyboardModifier> keyboardModifiersOf(Qt::KeyboardModifiers modifiers)
{
#ifdef Q_OS_MACOS
    constexpr Qt::KeyboardModifier kCommand = Qt::ControlModifier;
    constexpr Qt::KeyboardModifier kControl = Qt::MetaModifier;
#else
    constexpr Qt::KeyboardModifier kCommand = Qt::MetaModifier;
    constexpr Qt::KeyboardModifier kControl = Qt::ControlModifier;
#endif
    // The order of the checks fixes the order of the list, whichever key was pressed first, so
    // equal combinations compare equal. Other flags, such as the keypad one, are dropped.
    QList<KeyboardModifier> held;
    if (modifiers & Qt::AltModifier)
        held.append(KeyboardModifier::alt);
    if (modifiers & kControl)
        held.append(KeyboardModifier::control);
    if (modifiers & kCommand)
        held.append(KeyboardModifier::meta);
    if (modifiers & Qt::ShiftModifier)
        held.append(KeyboardModifier::shift);
    return held;
}

} // namespace vantorel
