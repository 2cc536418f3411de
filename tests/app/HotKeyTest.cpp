/*
 * Tests how HotKeyWatcher turns a list of bindings into platform registrations, using a fake
 * platform that records calls and keeps the callbacks. A test sets m_bindings, calls mount() to
 * create the watcher, and calls settle() after later changes, because updates run as coroutines on
 * a serial chain. After that it reads the platform's calls, presses keys, or looks at the refused
 * actions and the debug log. The last two tests cover the X11 key tables and the platform factory
 * without the watcher.
 */
#include "TempHome.h"
#include "app/platform/HotKeyPlatform.h"
#include "app/platform/HotKeyWatcher.h"
#include "app/platform/X11KeyMapping.h"
#include "common/DebugLogFile.h"
#include "store/state/StateProvider.h"

#include <QFile>
#include <QSignalSpy>
#include <QUuid>

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace vantorel;
using namespace vantorel::test;

namespace {

// Two records are kept: calls lists what was attempted, in order, while registered holds only what
// is in force now.
class FakeHotKeyPlatform final : public HotKeyPlatform {
public:
    QCoro::Task<> unregisterAll() override
    {
        calls.append(QStringLiteral("unregisterAll"));
        registered.clear();
        co_return;
    }
    QCoro::Task<> registerHotKey(PlatformHotKey hotKey, std::function<void()> onKeyDown) override
    {
        QStringList modifiers;
        for (KeyboardModifier m : hotKey.modifiers)
            modifiers.append(QString::fromUtf8(EnumInfo<KeyboardModifier>::names[std::size_t(m)].data()));
        // The usage is written in decimal, so 0x70004 appears as 458756 in the expected strings.
        calls.append(QStringLiteral("register %1 %2").arg(hotKey.usage).arg(modifiers.join(u'+')));
        // The attempt is already in calls but not yet in registered. The exception reaches the
        // watcher when it awaits the task.
        if (hotKey.usage == refusedUsage)
            throw std::runtime_error("key taken by another program");
        registered.append({ hotKey, std::move(onKeyDown) });
        co_return;
    }
    // Matches on the usage alone and ignores modifiers, so bindings that share a key would all
    // run.
    void press(qint64 usage)
    {
        for (const auto& entry : registered)
            if (entry.first.usage == usage)
                entry.second();
    }

    QStringList calls;
    QList<std::pair<PlatformHotKey, std::function<void()>>> registered;
    // -1 equals no usage in these tests, so nothing is refused by default.
    qint64 refusedUsage = -1;
};

// An empty key makes a binding that has an action but nothing to press.
HotKeyAction binding(HotAction action, std::optional<qint64> key, std::initializer_list<KeyboardModifier> modifiers)
{
    HotKeyAction b;
    b.action = action;
    b.key = key;
    for (KeyboardModifier m : modifiers)
        b.modifiers.insert(m);
    return b;
}

class HotKeyTest : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_logPath = path(QStringLiteral("debug.log"));
        m_log = std::make_unique<DebugLogFile>([p = m_logPath] { return p; });
    }
    void TearDown() override
    {
        // The watcher holds a pointer to the log, so it goes first.
        m_watcher.reset();
        m_log.reset();
        TempHome::TearDown();
    }
    // Creates the watcher over the current bindings and returns once the first registration has
    // finished. Set m_bindings before this to test the initial list.
    void mount()
    {
        m_watcher = std::make_unique<HotKeyWatcher>(m_platform, sourceOf<QList<HotKeyAction>>(m_bindings),
            HotKeyHandlers {
                [this] { m_ran.append(QStringLiteral("toggleCoreRunning")); },
                [this] { m_ran.append(QStringLiteral("toggleWindowVisibility")); },
                [this] { m_ran.append(QStringLiteral("cycleOutboundMode")); },
                [this] { m_ran.append(QStringLiteral("toggleSystemProxy")); },
                [this] { m_ran.append(QStringLiteral("toggleTun")); },
                [this](const QList<HotAction>& refused) { m_refused.append(refused); },
            },
            m_log.get());
        settle();
    }
    void settle()
    {
        // An idle chain has no more drained signals to send, so waiting on it would run into the
        // timeout.
        if (!m_watcher->chain().isIdle()) {
            QSignalSpy drained(&m_watcher->chain(), &SerialChain::drained);
            ASSERT_TRUE(drained.wait(5000));
        }
    }
    QString debugLog()
    {
        m_log->waitForWrites();
        QFile file(m_logPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    FakeHotKeyPlatform m_platform;
    StateProvider<QList<HotKeyAction>> m_bindings { QStringLiteral("hotKeyActionsProvider") };
    std::unique_ptr<HotKeyWatcher> m_watcher;
    QStringList m_ran;
    // What each update reported as refused.
    QList<QList<HotAction>> m_refused;
    std::unique_ptr<DebugLogFile> m_log;
    QString m_logPath;
};

} // namespace

TEST_F(HotKeyTest, RegistersOnlyBoundActionsWithTheirModifiersInOrder)
{
    using M = KeyboardModifier;
    // A binding needs both a key and a modifier: view has no key, mode has no modifier and tun has
    // neither, which leaves start and proxy.
    m_bindings.set({
        binding(HotAction::start, 0x70004, { M::meta, M::shift }),
        binding(HotAction::view, std::nullopt, { M::alt }),
        binding(HotAction::mode, 0x70005, {}),
        binding(HotAction::proxy, 0x70013, { M::control, M::alt, M::fn }),
        binding(HotAction::tun, std::nullopt, {}),
    });
    mount();
    EXPECT_EQ(m_platform.calls,
        (QStringList { QStringLiteral("unregisterAll"), QStringLiteral("register 458756 meta+shift"),
            QStringLiteral("register 458771 control+alt+fn") }));
    ASSERT_EQ(m_platform.registered.size(), 2);
    const PlatformHotKey& first = m_platform.registered[0].first;
    const PlatformHotKey& second = m_platform.registered[1].first;
    EXPECT_TRUE(first.systemWide);
    // Identifiers are random UUIDs, so two hot keys cannot be told apart by a fixed value, only by
    // comparing them.
    EXPECT_EQ(QUuid::fromString(first.identifier).version(), QUuid::Random);
    EXPECT_NE(first.identifier, second.identifier);
}

TEST_F(HotKeyTest, AnEqualListDoesNotRegisterAgainAndAChangeReplacesEverything)
{
    using M = KeyboardModifier;
    const QList<HotKeyAction> list { binding(HotAction::view, 0x7002C, { M::alt }) };
    m_bindings.set(list);
    mount();
    const QString firstId = m_platform.registered.value(0).first.identifier;
    m_bindings.set(list);
    settle();
    // The two calls come from mount(): one unregisterAll and one register. Setting an equal list
    // adds none.
    EXPECT_EQ(m_platform.calls.size(), 2);

    // Only the modifiers differ, yet the old registration is dropped and the new one gets a fresh
    // identifier.
    m_bindings.set({ binding(HotAction::view, 0x7002C, { M::alt, M::shift }) });
    settle();
    EXPECT_EQ(m_platform.calls.mid(2),
        (QStringList { QStringLiteral("unregisterAll"), QStringLiteral("register 458796 alt+shift") }));
    EXPECT_NE(m_platform.registered.value(0).first.identifier, firstId);

    // An empty list still has to unregister, or the old key would stay active.
    m_bindings.set({});
    settle();
    EXPECT_EQ(m_platform.calls.last(), QStringLiteral("unregisterAll"));
    EXPECT_TRUE(m_platform.registered.isEmpty());
}

TEST_F(HotKeyTest, EachKeyRunsItsAction)
{
    using M = KeyboardModifier;
    m_bindings.set({
        binding(HotAction::start, 1, { M::meta }),
        binding(HotAction::view, 2, { M::meta }),
        binding(HotAction::mode, 3, { M::meta }),
        binding(HotAction::proxy, 4, { M::meta }),
        binding(HotAction::tun, 5, { M::meta }),
    });
    mount();
    for (qint64 usage = 1; usage <= 5; ++usage)
        m_platform.press(usage);
    // A second press of the same key must run its action again, which gives the sixth entry.
    m_platform.press(3);
    EXPECT_EQ(m_ran,
        (QStringList { QStringLiteral("toggleCoreRunning"), QStringLiteral("toggleWindowVisibility"),
            QStringLiteral("cycleOutboundMode"), QStringLiteral("toggleSystemProxy"), QStringLiteral("toggleTun"),
            QStringLiteral("cycleOutboundMode") }));
}

TEST_F(HotKeyTest, ARefusedRegistrationIsLoggedAndTheNextUpdateStillRuns)
{
    using M = KeyboardModifier;
    // Usage 9 fails and 10 follows it in the same list, so this also shows that one refusal does
    // not stop the remaining registrations.
    m_platform.refusedUsage = 9;
    m_bindings.set({ binding(HotAction::start, 9, { M::meta }), binding(HotAction::tun, 10, { M::meta }) });
    mount();
    EXPECT_TRUE(debugLog().contains(
        QStringLiteral("[ERROR] [hotkey] update hotkeys failed | error: key taken by another program")));
    // The registration that succeeded stays until the next update.
    EXPECT_EQ(m_platform.registered.size(), 1);
    ASSERT_FALSE(m_refused.isEmpty());
    EXPECT_EQ(m_refused.last(), QList<HotAction> { HotAction::start }) << "the refused one is told";
    // The refused binding is no longer in the list, so this update reports an empty list of
    // refusals.
    m_bindings.set({ binding(HotAction::tun, 10, { M::shift }) });
    settle();
    EXPECT_EQ(m_platform.calls.last(), QStringLiteral("register 10 shift"));
    EXPECT_TRUE(m_refused.last().isEmpty()) << "and cleared once every key is taken";
}

TEST(X11KeyMappingTest, UsagesAndModifiers)
{
    struct Case {
        qint64 usage;
        std::optional<quint32> keysym;
    };
    // A usage works with or without the 0x70000 part: 0x04 and 0x70004 both give XK_a. 0x80004 has
    // the same low bits under another upper part and gives nothing, as does 0xE0.
    const Case cases[] = {
        { 0x04, XK_a },
        { 0x70004, XK_a },
        { 0x1D, XK_z },
        { 0x1E, XK_1 },
        { 0x27, XK_0 },
        { 0x2C, XK_space },
        { 0x3A, XK_F1 },
        { 0x45, XK_F12 },
        { 0x52, XK_Up },
        { 0x62, XK_KP_0 },
        { 0x80004, std::nullopt },
        { 0xE0, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(x11KeysymForUsage(c.usage), c.keysym) << c.usage;

    using M = KeyboardModifier;
    EXPECT_EQ(x11ModifierMask({ M::control, M::shift }), quint16(kX11ControlMask | kX11ShiftMask));
    EXPECT_EQ(x11ModifierMask({ M::meta, M::alt, M::capsLock }), quint16(kX11Mod4Mask | kX11Mod1Mask | kX11LockMask));
    // X11 has no mask for fn. The whole combination is rejected, since dropping fn would register
    // plain shift instead.
    EXPECT_EQ(x11ModifierMask({ M::fn, M::shift }), std::nullopt);
}

// Depends on the test program running with Qt's offscreen platform. Callers must expect a null
// result there.
TEST(HotKeyPlatformTest, NoneUnderTheOffscreenPlatform)
{
    EXPECT_EQ(createHotKeyPlatform(), nullptr);
}
