/*
 * Translates hot keys from USB HID usages and the app's modifiers to X11 key symbols and modifier
 * bits. Runs of keys with the same order on both sides are computed by offset, the rest come from
 * a table. Both functions return no value instead of a partial result.
 */
#include "app/platform/X11KeyMapping.h"

#include <X11/keysym.h>

#include <QHash>

namespace vantorel {

std::optional<quint32> x11KeysymForUsage(qint64 usage)
{
    // 0x70004 is reduced to 0x04 and gives XK_a, just as a bare 0x04 does; a page other than 7 is
    // refused.
    if (usage > 0xFFFF) {
        if ((usage >> 16) != 0x07)
            return std::nullopt;
        usage &= 0xFFFF;
    }
    // Usage 0x06 gives XK_a + 2, which is XK_c.
    if (usage >= 0x04 && usage <= 0x1D)
        return quint32(XK_a + (usage - 0x04));
    if (usage >= 0x1E && usage <= 0x26)
        return quint32(XK_1 + (usage - 0x1E));
    if (usage >= 0x3A && usage <= 0x45)
        return quint32(XK_F1 + (usage - 0x3A));
    if (usage >= 0x68 && usage <= 0x73)
        return quint32(XK_F13 + (usage - 0x68));
    if (usage >= 0x59 && usage <= 0x61)
        return quint32(XK_KP_1 + (usage - 0x59));
    // Zero is listed here and on the keypad because HID puts it after 9 while X11 puts it before
    // 1. Usages in the gaps, such as 0x32 or 0x53, find nothing.
    static const QHash<qint64, quint32> others = {
        { 0x27, XK_0 },
        { 0x28, XK_Return },
        { 0x29, XK_Escape },
        { 0x2A, XK_BackSpace },
        { 0x2B, XK_Tab },
        { 0x2C, XK_space },
        { 0x2D, XK_minus },
        { 0x2E, XK_equal },
        { 0x2F, XK_bracketleft },
        { 0x30, XK_bracketright },
        { 0x31, XK_backslash },
        { 0x33, XK_semicolon },
        { 0x34, XK_apostrophe },
        { 0x35, XK_grave },
        { 0x36, XK_comma },
        { 0x37, XK_period },
        { 0x38, XK_slash },
        { 0x46, XK_Print },
        { 0x47, XK_Scroll_Lock },
        { 0x48, XK_Pause },
        { 0x49, XK_Insert },
        { 0x4A, XK_Home },
        { 0x4B, XK_Prior },
        { 0x4C, XK_Delete },
        { 0x4D, XK_End },
        { 0x4E, XK_Next },
        { 0x4F, XK_Right },
        { 0x50, XK_Left },
        { 0x51, XK_Down },
        { 0x52, XK_Up },
        { 0x54, XK_KP_Divide },
        { 0x55, XK_KP_Multiply },
        { 0x56, XK_KP_Subtract },
        { 0x57, XK_KP_Add },
        { 0x58, XK_KP_Enter },
        { 0x62, XK_KP_0 },
        { 0x63, XK_KP_Decimal },
    };
    const auto found = others.constFind(usage);
    if (found == others.constEnd())
        return std::nullopt;
    return found.value();
}

std::optional<quint16> x11ModifierMask(const QList<KeyboardModifier>& modifiers)
{
    // An empty list gives mask 0, a valid result. Control and Shift give 4 | 1 = 5.
    quint16 mask = 0;
    for (KeyboardModifier modifier : modifiers) {
        switch (modifier) {
        case KeyboardModifier::alt:
            mask |= kX11Mod1Mask;
            break;
        case KeyboardModifier::capsLock:
            mask |= kX11LockMask;
            break;
        case KeyboardModifier::control:
            mask |= kX11ControlMask;
            break;
        case KeyboardModifier::fn:
            // The Fn key never reaches X11 as a modifier.
            return std::nullopt;
        case KeyboardModifier::meta:
            mask |= kX11Mod4Mask;
            break;
        case KeyboardModifier::shift:
            mask |= kX11ShiftMask;
            break;
        }
    }
    return mask;
}

} // namespace vantorel
