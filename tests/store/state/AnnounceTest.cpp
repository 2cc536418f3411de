/*
 * Turns provider changes into Qt signals and counts them with QSignalSpy. With announce, one
 * change emits all the listed signals; with announceFields, a signal goes out only when its own
 * reading of the value differs. The returned Subscription keeps the tie alive, so each test holds
 * it while setting values.
 */
#include "store/state/Announce.h"
#include "store/state/StateProvider.h"

#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vantorel;

namespace {

struct Settings {
    bool proxy = false;
    QString name;
    int port = 0;
    bool operator==(const Settings&) const = default;
};

// Q_OBJECT in a source file needs the moc output included at the end of that same file.
class Watcher : public QObject {
    Q_OBJECT

Q_SIGNALS:
    void proxyChanged();
    void nameChanged();
    void anyChanged();
};

} // namespace

TEST(Announce, EmitsEverySignalAfterEachChange)
{
    StateProvider<int> counter(QStringLiteral("counter"), 1);
    Watcher watcher;
    QSignalSpy proxy(&watcher, &Watcher::proxyChanged);
    QSignalSpy any(&watcher, &Watcher::anyChanged);
    Subscription tie = announce(counter, &watcher, &Watcher::proxyChanged, &Watcher::anyChanged);

    counter.set(1); // no change, so nothing to tell
    EXPECT_EQ(any.count(), 0);
    counter.set(2);
    counter.set(3);
    EXPECT_EQ(proxy.count(), 2);
    EXPECT_EQ(any.count(), 2);

    // Resetting the handle cuts the tie, so the change to 4 emits nothing.
    tie.reset();
    counter.set(4);
    EXPECT_EQ(any.count(), 2);
}

TEST(Announce, EmitsOnlyTheSignalsOfTheFieldsThatChanged)
{
    StateProvider<Settings> settings(QStringLiteral("settings"));
    Watcher watcher;
    QSignalSpy proxy(&watcher, &Watcher::proxyChanged);
    QSignalSpy name(&watcher, &Watcher::nameChanged);
    QSignalSpy any(&watcher, &Watcher::anyChanged);
    Subscription tie = announceFields(settings, &watcher, onField(&Settings::proxy, &Watcher::proxyChanged),
        onField([](const Settings& s) { return s.name.trimmed(); }, &Watcher::nameChanged));

    settings.set({ true, {}, 0 });
    EXPECT_EQ(proxy.count(), 1);
    EXPECT_EQ(name.count(), 0);

    // The reading trims the name, so it goes from empty to "home" and counts as changed.
    settings.set({ true, QStringLiteral("home "), 0 });
    EXPECT_EQ(proxy.count(), 1);
    EXPECT_EQ(name.count(), 1);

    // What the reading leaves out (the space, the port) is no change of its field.
    settings.set({ true, QStringLiteral("home"), 7890 });
    EXPECT_EQ(name.count(), 1);

    settings.set({ false, QStringLiteral("work"), 7890 });
    EXPECT_EQ(proxy.count(), 2);
    EXPECT_EQ(name.count(), 2);
    // No onField entry names anyChanged, so it stays silent through all four changes.
    EXPECT_EQ(any.count(), 0);
}

#include "AnnounceTest.moc"
