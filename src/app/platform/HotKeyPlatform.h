#pragma once

#include "model/Enums.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

namespace vantorel {

// A hot key as it is handed to the platform.
struct PlatformHotKey final {
    // A fresh version-4 UUID per registration.
    QString identifier;
    // USB HID usage of the physical key (keyboard page), with or without the page in the upper 16 bits.
    qint64 usage = 0;
    QList<KeyboardModifier> modifiers;
    bool systemWide = true;

    friend bool operator==(const PlatformHotKey&, const PlatformHotKey&) = default;
};

// The operating system's global hot keys. A registration that the system
// refuses raises.
class HotKeyPlatform {
public:
    virtual ~HotKeyPlatform() = default;
    virtual QCoro::Task<> unregisterAll() = 0;
    virtual QCoro::Task<> registerHotKey(PlatformHotKey hotKey, std::function<void()> onKeyDown) = 0;
};

// The global hot keys of the platform the app runs on: an X11 key grab under
// X11, none elsewhere (offscreen, Wayland) for now.
std::unique_ptr<HotKeyPlatform> createHotKeyPlatform();

} // namespace vantorel
