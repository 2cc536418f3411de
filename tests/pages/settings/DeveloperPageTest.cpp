// The developer page: its options in order and their questions, the burst
// of test log lines, prune from the page over a real prune with the real
// folders, and Clear Data over a real preferences file, database file and
// profiles folder.
#include "AwaitTask.h"
#include "SettingsPageFixture.h"

#include "app/AppDataClearing.h"
#include "common/AppPaths.h"
#include "components/MessageDialogModel.h"
#include "components/OverlayRoute.h"
#include "pages/settings/DeveloperPageModel.h"
#include "pages/settings/SettingsPageServices.h"
#include "profiles/PruneCache.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"

#include <QCoroFuture>
#include <QFile>
#include <QRegularExpression>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Taps the page's options in an offscreen scene and watches what reaches the functions in
// SettingsPageServices: counters for clearing and crashing, a real PruneCache for the prune. A
// test fills services before openPage, which installs them in the engine and then loads the page.
// The Clear Data test goes past the page and calls clearAllAppData itself, recording the order of
// its steps. removeAndRecord is the delete function given to the prune: it notes each path, then
// removes the file, so tests can check both the request and the disk.
QCoro::Task<QString> removeAndRecord(QString path, QStringList* asked)
{
    asked->append(path);
    QFile::remove(path);
    co_return QString();
}

// The prune, with a count of the runs that have ended.
QCoro::Task<> countedPrune(PruneCache* prune, int* ended)
{
    QCoro::Task<> running = prune->pruneUnusedFiles();
    co_await running;
    // Reached only when the prune has finished, so a prune that is still waiting leaves the count
    // as it was.
    ++*ended;
}

class DeveloperPage : public SettingsPage {
protected:
    void openPage()
    {
        // Each call builds a new scene in place of the old one. That is how the first test gets
        // the crash option after changing services.
        scene = std::make_unique<PageScene>();
        installSettingsPageController(scene->engine, &state->controller);
        installSettingsPageServices(scene->engine, services);
        ASSERT_TRUE(scene->load(pageUnderLayer("import QtQuick\nimport Vantorel.Pages.Settings",
                                    "DeveloperPage { anchors.fill: parent }"),
            u"qrc:/test/DeveloperPage.qml"_s, QSizeF(720, 720)));
        stack = scene->overlays;
        ASSERT_TRUE(waitUntilSettled(scene->root.get()));
    }
    QStringList optionNames() const
    {
        QStringList names;
        for (QQuickItem* below : itemsBelow(scene->root.get())) {
            // The prefix has 7 characters, so option_logsTest gives logsTest. Names come in the
            // order in which the item tree is walked.
            if (below->objectName().startsWith(u"option_"))
                names.append(below->objectName().mid(7));
        }
        return names;
    }
    void tapOption(const QString& name)
    {
        QQuickItem* card = item(u"option_"_s + name);
        ASSERT_TRUE(card);
        // The card may lie outside the visible part. The click is sent only once the scrolling has
        // settled, or it could land where the card no longer is.
        scrollIntoView(card);
        ASSERT_TRUE(waitUntilSettled(card));
        scene->click(card);
    }
    void touch(const QString& relative)
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    SettingsPageServices services;
};

TEST_F(DeveloperPage, OptionsInOrderTheSwitchAndTheQuestions)
{
    int cleared = 0;
    services.clearAllAppData = [&cleared]() -> QCoro::Task<> {
        ++cleared;
        co_return;
    };
    openPage();
    EXPECT_EQ(optionNames(), (QStringList { u"messageTest"_s, u"logsTest"_s, u"clearData"_s, u"pruneCache"_s }));
    saveScreenshot(scene->window, u"developer-page.png"_s);

    // Cancel changes nothing; Confirm clears.
    tapOption(u"clearData"_s);
    VT_WAIT_FOR(topModel<MessageDialogModel>() != nullptr);
    EXPECT_EQ(topModel<MessageDialogModel>()->message(), u"Are you sure you want to clear all data?"_s);
    click(u"cancel"_s);
    VT_WAIT_FOR(topModel<MessageDialogModel>() == nullptr);
    EXPECT_EQ(cleared, 0);
    tapOption(u"clearData"_s);
    VT_WAIT_FOR(topModel<MessageDialogModel>() != nullptr);
    click(u"confirm"_s);
    VT_WAIT_FOR(cleared == 1);

    // The switch writes the mode; off keeps the page.
    container->appSettingProvider.update([](AppSettingProps p) {
        // Turned on first, so that the click on the switch has something to turn off.
        p.developerMode = true;
        return p;
    });
    click(u"developerSwitch"_s);
    VT_WAIT_FOR(!container->appSettingProvider.value().developerMode);
    EXPECT_TRUE(item(u"option_logsTest"_s));

    // The pre-release flag adds the crash test, third, behind its question.
    int crashes = 0;
    services.preRelease = true;
    services.crashCore = [&crashes] { ++crashes; };
    openPage();
    EXPECT_EQ(optionNames(),
        (QStringList { u"messageTest"_s, u"logsTest"_s, u"crashTest"_s, u"clearData"_s, u"pruneCache"_s }));
    tapOption(u"crashTest"_s);
    VT_WAIT_FOR(topModel<MessageDialogModel>() != nullptr);
    EXPECT_EQ(topModel<MessageDialogModel>()->message(), u"Are you sure you want to force crash the core?"_s);
    click(u"confirm"_s);
    VT_WAIT_FOR(crashes == 1);
}

TEST_F(DeveloperPage, LogsTestAddsAThousandNumberedLines)
{
    state->controller.setInitialised();
    openPage();
    int announced = 0;
    const auto listening = container->logsProvider.listen([&announced](const CappedList<Log>&, const CappedList<Log>&) { ++announced; });
    tapOption(u"logsTest"_s);
    // Checked right after the tap without a wait: the thousand lines are added while the click is
    // handled, as one change of the provider.
    EXPECT_EQ(announced, 1) << "a shown logs page hears of the thousand lines, once";
    const QList<Log> logs = container->logsProvider.value().items();
    // The list is capped, so a limit below 1000 keeps only that many. The assertion also guards
    // logs.last() against an empty list.
    ASSERT_EQ(logs.size(), std::min<qsizetype>(1000, container->logsProvider.value().maxLength()));
    // Numbering starts at 0, so the thousandth line is 999.
    EXPECT_TRUE(logs.last().payload.startsWith(u"[999]"_s));
    // A number in brackets, then 20 to 200 characters that are letters, digits or Chinese
    // characters, with nothing after them.
    const QRegularExpression line(u"^\\[(\\d+)\\][a-zA-Z0-9\\x{4E00}-\\x{9FA5}]{20,200}$"_s);
    for (const Log& log : logs) {
        EXPECT_TRUE(line.match(log.payload).hasMatch()) << log.payload.toStdString();
        EXPECT_EQ(log.logLevel, LogLevel::info);
    }
}

TEST_F(DeveloperPage, PruneFromThePageWaitsForTheListsAndDeletesNothingWithoutProfiles)
{
    AppPaths paths(home(), path(u"tmp"_s), std::nullopt);
    // The lists will later hold profile 5 and script 7. That leaves 9.yaml and notes.js as the
    // files that belong to no entry.
    touch(u"profiles/5.yaml"_s);
    touch(u"profiles/9.yaml"_s);
    touch(u"profiles/providers/9/p.yaml"_s);
    touch(u"scripts/7.js"_s);
    touch(u"scripts/notes.js"_s);
    QStringList deleted;
    bool profilesLoaded = false;
    // The last argument tells the prune whether the profile list has been read. It looks at the
    // variable at each call, so the test can change the answer between two runs.
    PruneCache prune(
        *container, paths, [&deleted](QString p) { return removeAndRecord(std::move(p), &deleted); },
        [&profilesLoaded] { return profilesLoaded; });
    int started = 0;
    int ended = 0;
    services.pruneUnusedData = [&prune, &started, &ended] {
        ++started;
        return countedPrune(&prune, &ended);
    };
    openPage();

    // The profile list never read: nothing goes.
    tapOption(u"pruneCache"_s);
    VT_WAIT_FOR(ended == 1);
    EXPECT_TRUE(deleted.isEmpty());

    // Read, with the script list still loading: the prune waits for it.
    profilesLoaded = true;
    Profile five;
    five.id = 5;
    container->profilesProvider.set({ five });
    // A default ScriptsValue is in the loading state, which the next assertion confirms.
    container->scriptsProvider.set(ScriptsValue {});
    ASSERT_TRUE(container->scriptsProvider.value().isLoading());
    tapOption(u"pruneCache"_s);
    VT_WAIT_FOR(started == 2);
    // Gives the second prune the chance to go on too early; without it the checks below would
    // prove little.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(ended, 1) << "the prune waits";
    EXPECT_TRUE(deleted.isEmpty()) << "a loading list is no empty list";
    Script seven;
    seven.id = 7;
    container->scriptsProvider.set(ScriptsValue::loaded({ seven }));
    VT_WAIT_FOR(deleted.size() == 2);
    VT_WAIT_FOR(ended == 2);
    // The order of the deletions is not part of what is tested.
    deleted.sort();
    EXPECT_EQ(deleted, (QStringList { path(u"profiles/9.yaml"_s), path(u"scripts/notes.js"_s) }));
    EXPECT_TRUE(QFile::exists(path(u"profiles/providers/9/p.yaml"_s))) << "folders stay";
}

TEST_F(DeveloperPage, ClearDataEmptiesEverythingItOwnsAndEndsInTheExit)
{
    // The preferences, a database file, the profiles folder with a link to a
    // folder outside it, and the two secrets.
    Preferences prefs(path(u"prefs.json"_s));
    ASSERT_TRUE(prefs.setString(u"config"_s, u"{}"_s));
    ASSERT_TRUE(prefs.setInt(u"version"_s, 3));
    auto database = std::make_unique<db::AppDatabase>(db::AppDatabase::databaseFilePath(home()));
    // The query makes the database open its file, and waiting for it ensures that the file exists
    // when checked next.
    database->scriptsDao().selectAllScripts().get().waitForFinished();
    ASSERT_TRUE(QFile::exists(db::AppDatabase::databaseFilePath(home())));
    touch(u"profiles/5.yaml"_s);
    touch(u"profiles/providers/5/rules.yaml"_s);
    touch(u"outside/keep.txt"_s);
    ASSERT_TRUE(QFile::link(path(u"outside"_s), path(u"profiles/providers/link"_s)));
    touch(u"scripts/1.js"_s);
    MemorySecureStore secure;
    waitForTask(secure.write(securekeys::authToken(), u"token"_s));
    waitForTask(secure.write(securekeys::davPassword(), u"pw"_s));
    // Unlike the two before it, this entry must outlast the clearing.
    waitForTask(secure.write(securekeys::landingProxy(), u"{}"_s));

    QStringList steps;
    QStringList deleted;
    AppDataClearing clearing;
    clearing.stopSession = [&steps]() -> QCoro::Task<> {
        steps.append(u"stop session"_s);
        co_return;
    };
    clearing.stopSaving = [&steps]() -> QCoro::Task<> {
        steps.append(u"stop saving"_s);
        co_return;
    };
    clearing.preferences = &prefs;
    db::AppDatabase* open = database.get();
    clearing.closeDatabase = [&steps, open, &prefs]() -> QCoro::Task<> {
        // The recorded text depends on whether the preferences are already empty, so the
        // comparison of steps also fails when the database is closed before they are cleared.
        steps.append(prefs.keys().isEmpty() ? u"close database"_s : u"close database before the preferences"_s);
        co_await open->close();
    };
    clearing.homeDir = home();
    // Records the request and deletes nothing. The step is noted once although six paths arrive,
    // and the text returned for each path must not keep the clearing from reaching the exit.
    clearing.deleteFile = [&deleted, &steps](QString p) -> QCoro::Task<QString> {
        if (!steps.contains(u"delete"_s))
            steps.append(u"delete"_s);
        deleted.append(p);
        co_return u"not examined"_s;
    };
    clearing.secureStore = &secure;
    clearing.exit = [&steps]() -> QCoro::Task<> {
        steps.append(u"exit"_s);
        co_return;
    };
    waitForTask(clearAllAppData(clearing));

    EXPECT_EQ(steps, (QStringList { u"stop session"_s, u"stop saving"_s, u"close database"_s, u"delete"_s, u"exit"_s }));
    EXPECT_TRUE(prefs.keys().isEmpty());
    // A new object reads the file again, so this checks the disk and not the memory of prefs.
    EXPECT_TRUE(Preferences(path(u"prefs.json"_s)).keys().isEmpty()) << "as stored";
    // Its path is not among the recorded ones, so the database file is removed without going
    // through deleteFile.
    EXPECT_FALSE(QFile::exists(db::AppDatabase::databaseFilePath(home())));
    // Files and the link first, folders deepest first; nothing outside the folder.
    const QString profiles = path(u"profiles"_s);
    const QStringList expected { path(u"profiles/5.yaml"_s), path(u"profiles/providers/link"_s),
        path(u"profiles/providers/5/rules.yaml"_s), path(u"profiles/providers/5"_s), path(u"profiles/providers"_s),
        profiles };
    // The first three entries, two files and the link, may come in any order and are sorted on
    // both sides. The three folders after them are compared as they came: providers/5, providers,
    // then profiles, since a folder must be empty before it can go.
    QStringList files = deleted.mid(0, 3);
    files.sort();
    QStringList wanted = expected.mid(0, 3);
    wanted.sort();
    EXPECT_EQ(files, wanted);
    EXPECT_EQ(deleted.mid(3), expected.mid(3));
    for (const QString& p : deleted)
        EXPECT_TRUE(p.startsWith(profiles)) << p.toStdString();
    EXPECT_TRUE(QFile::exists(path(u"scripts/1.js"_s)));
    EXPECT_FALSE(secure.values().contains(securekeys::authToken()));
    EXPECT_FALSE(secure.values().contains(securekeys::davPassword()));
    EXPECT_TRUE(secure.values().contains(securekeys::landingProxy()));
}

} // namespace
