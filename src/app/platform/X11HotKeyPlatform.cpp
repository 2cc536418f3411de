/*
 * Registers global hot keys with the X server and runs their handlers when key presses arrive. The
 * factory function takes the display and connection from Qt, looks up six library functions and
 * returns null if one is missing. A registration translates the key and modifiers, grabs the key
 * in its lock combinations and stores the grab; the native event filter matches presses against
 * that list. The server keeps the grabs until they are released, so the list has to mirror what it
 * holds.
 */
#include "app/platform/HotKeyPlatform.h"
#include "app/platform/X11KeyMapping.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QLibrary>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

#if QT_CONFIG(xcb)
// Xlib.h's macros clash with Qt; Qt's header already names the display type.
#include <xcb/xcb.h>
#endif

namespace vantorel {

#if QT_CONFIG(xcb)

namespace {

// libX11 and libxcb are already loaded by Qt's X11 platform plug-in; their
// functions are looked up at run time so the app links to neither.
struct X11Functions {
    using KeysymToKeycode = unsigned char (*)(_XDisplay*, unsigned long);
    using DefaultRootWindow = unsigned long (*)(_XDisplay*);
    KeysymToKeycode keysymToKeycode = nullptr;
    DefaultRootWindow defaultRootWindow = nullptr;
    decltype(&xcb_grab_key_checked) grabKeyChecked = nullptr;
    decltype(&xcb_ungrab_key) ungrabKey = nullptr;
    decltype(&xcb_request_check) requestCheck = nullptr;
    decltype(&xcb_flush) flush = nullptr;

    // True only if all six functions were found. The pointers outlive the two local QLibrary
    // objects because their destructors do not unload a library.
    bool load()
    {
        QLibrary x11(QStringLiteral("X11"), 6);
        QLibrary xcb(QStringLiteral("xcb"), 1);
        keysymToKeycode = reinterpret_cast<KeysymToKeycode>(x11.resolve("XKeysymToKeycode"));
        defaultRootWindow = reinterpret_cast<DefaultRootWindow>(x11.resolve("XDefaultRootWindow"));
        grabKeyChecked = reinterpret_cast<decltype(grabKeyChecked)>(xcb.resolve("xcb_grab_key_checked"));
        ungrabKey = reinterpret_cast<decltype(ungrabKey)>(xcb.resolve("xcb_ungrab_key"));
        requestCheck = reinterpret_cast<decltype(requestCheck)>(xcb.resolve("xcb_request_check"));
        flush = reinterpret_cast<decltype(flush)>(xcb.resolve("xcb_flush"));
        return keysymToKeycode && defaultRootWindow && grabKeyChecked && ungrabKey && requestCheck && flush;
    }
};

// Keys are grabbed on the root window, so they reach the app whichever window
// has the focus. Num Lock (and Caps Lock, unless the binding uses it) must not
// stop a hot key, so each key is grabbed once per combination of those locks.
class X11HotKeyPlatform final : public HotKeyPlatform, public QAbstractNativeEventFilter {
public:
    X11HotKeyPlatform(_XDisplay* display, xcb_connection_t* connection, X11Functions functions)
        : m_display(display)
        , m_connection(connection)
        , m_x(functions)
        , m_root(xcb_window_t(m_x.defaultRootWindow(display)))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~X11HotKeyPlatform() override
    {
        // The application object may already be gone, and with it the filter list.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        ungrabAll();
    }

    QCoro::Task<> unregisterAll() override
    {
        ungrabAll();
        co_return;
    }

    // Translates everything before the first grab, so an unknown key or modifier throws without
    // touching the server. The exception reaches the caller when it awaits the task.
    QCoro::Task<> registerHotKey(PlatformHotKey hotKey, std::function<void()> onKeyDown) override
    {
        const std::optional<quint32> keysym = x11KeysymForUsage(hotKey.usage);
        if (!keysym)
            throw std::runtime_error("no X11 key for usage " + std::to_string(hotKey.usage));
        const std::optional<quint16> mask = x11ModifierMask(hotKey.modifiers);
        if (!mask)
            throw std::runtime_error("a modifier of the hot key has no X11 counterpart");
        const xcb_keycode_t keycode = m_x.keysymToKeycode(m_display, *keysym);
        if (keycode == 0)
            throw std::runtime_error("the keyboard has no key for usage " + std::to_string(hotKey.usage));
        Grab grab { hotKey.identifier, keycode, *mask, std::move(onKeyDown) };
        // Control+Shift is mask 5, so the key is grabbed with 5, 21 (Num Lock), 7 (Caps Lock) and
        // 23 (both).
        for (quint16 locks : lockVariants(*mask)) {
            const xcb_void_cookie_t cookie = m_x.grabKeyChecked(
                m_connection, 1, m_root, quint16(*mask | locks), keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            // Waits for the server's answer to this one grab. A returned error is heap memory that
            // the caller has to free, so its code is copied first.
            if (xcb_generic_error_t* error = m_x.requestCheck(m_connection, cookie)) {
                const int code = error->error_code;
                free(error);
                // Takes back the variants granted so far; ungrabbing one that was not granted has
                // no effect in X11.
                release(grab);
                throw std::runtime_error("the X server refused the hot key (error " + std::to_string(code) + ")");
            }
        }
        m_grabs.append(std::move(grab));
        co_return;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The mask drops the top bit, which X11 sets on events sent by another client.
        if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
            return false;
        const auto* press = static_cast<const xcb_key_press_event_t*>(message);
        for (const Grab& grab : std::as_const(m_grabs)) {
            // Num Lock is left out, and Caps Lock counts only if the binding uses it. State 21 for
            // Control+Shift with Num Lock on is thus reduced to 5 and matches.
            const quint16 relevant
                = kX11ShiftMask | kX11ControlMask | kX11Mod1Mask | kX11Mod4Mask | (grab.modifiers & kX11LockMask);
            if (press->detail != grab.keycode || (press->state & relevant) != grab.modifiers)
                continue;
            // Run outside the event dispatch; the handler may show windows.
            QTimer::singleShot(0, QCoreApplication::instance(), grab.onKeyDown);
            // Ends the search at the first match and keeps Qt from handling the press as well.
            return true;
        }
        return false;
    }

private:
    struct Grab {
        QString identifier;
        xcb_keycode_t keycode = 0;
        quint16 modifiers = 0;
        std::function<void()> onKeyDown;
    };

    // A mask that already holds Caps Lock gets two variants instead of four, since adding the bit
    // again would repeat the same grabs. Grabbing and releasing both use this list and so cover
    // the same set.
    static QList<quint16> lockVariants(quint16 mask)
    {
        QList<quint16> variants { 0, kX11Mod2Mask };
        if (!(mask & kX11LockMask))
            variants << kX11LockMask << quint16(kX11LockMask | kX11Mod2Mask);
        return variants;
    }

    void release(const Grab& grab)
    {
        for (quint16 locks : lockVariants(grab.modifiers))
            m_x.ungrabKey(m_connection, grab.keycode, m_root, quint16(grab.modifiers | locks));
    }

    void ungrabAll()
    {
        for (const Grab& grab : std::as_const(m_grabs))
            release(grab);
        m_grabs.clear();
        // The ungrab requests sit in the connection's buffer until it is flushed.
        m_x.flush(m_connection);
    }

    _XDisplay* m_display;
    xcb_connection_t* m_connection;
    // Declared before m_root, whose initialiser calls one of these functions.
    X11Functions m_x;
    xcb_window_t m_root;
    QList<Grab> m_grabs;
};

} // namespace

// Null means no hot keys, for example when Qt runs on Wayland. The display and connection stay
// Qt's property.
std::unique_ptr<HotKeyPlatform> createHotKeyPlatform()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display() || !x11->connection())
        return nullptr;
    X11Functions functions;
    if (!functions.load())
        return nullptr;
    return std::make_unique<X11HotKeyPlatform>(x11->display(), x11->connection(), functions);
}

#elif !defined(Q_OS_MACOS)

std::unique_ptr<HotKeyPlatform> createHotKeyPlatform()
{
    return nullptr;
}

#endif

} // namespace vantorel
