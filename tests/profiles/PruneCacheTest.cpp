/*
 * Runs PruneCache on a temporary home filled with one-byte files, and checks the path rules of
 * ExternalProviders. The fixture publishes the profile and script lists through a provider
 * container, and the delete callback given to PruneCache notes each file name it is asked to
 * remove. Tests compare that list with what is left on disk. The order matters: files and lists
 * are set up first, then pruneUnusedFiles() is awaited, since it reads both while it runs.
 */
#include "TempHome.h"
#include "common/AppPaths.h"
#include "core/CoreConnection.h"
#include "core/CoreService.h"
#include "profiles/ExternalProviders.h"
#include "profiles/ProfileError.h"
#include "profiles/PruneCache.h"
#include "store/ProviderContainer.h"

#include "AwaitTask.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vantorel::test {
namespace {

// The path is taken by value so that the coroutine keeps its own copy. The list is a bare pointer
// and has to outlive the task.
QCoro::Task<QString> removeFile(QString path, QStringList* deleted)
{
    // Noted before the removal is tried, so the list holds attempts, not successes. An empty
    // result means deleted; any other text is the error.
    deleted->append(QFileInfo(path).fileName());
    co_return QFile::remove(path) ? QString() : u"cannot delete " + path;
}

class PruneCacheTest : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_paths = std::make_unique<AppPaths>(home(), path(QStringLiteral("tmp")), std::nullopt);
        m_container = std::make_unique<ProviderContainer>(AppState {}, Config {}, std::nullopt);
        // The scripts count as loaded and empty, so a test that sets only profiles still gives the
        // pruning a complete script list.
        m_container->scriptsProvider.set(ScriptsValue::loaded({}));
    }

    void touch(const QString& relative)
    {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        // A failed ASSERT leaves only this helper, not the test that called it. The single "x"
        // written below is what the side-load test later compares with.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    void setProfiles(const QList<qint64>& ids)
    {
        QList<Profile> profiles;
        // Only the id is filled in, because the file names follow from it: id 11 keeps
        // profiles/11.yaml.
        for (qint64 id : ids) {
            Profile profile;
            profile.id = id;
            profiles.append(profile);
        }
        m_container->profilesProvider.set(profiles);
    }

    PruneCache makePrune(bool loaded = true)
    {
        // This lambda is no coroutine itself; it hands the path to removeFile, which needs none of
        // the captures later. It does point at the fixture's m_deleted, so the result must not
        // outlive the fixture.
        return PruneCache(*m_container, *m_paths, [this](QString p) { return removeFile(p, &m_deleted); },
            [loaded] { return loaded; });
    }

    bool exists(const QString& relative) { return QFile::exists(path(relative)); }

    std::unique_ptr<AppPaths> m_paths;
    std::unique_ptr<ProviderContainer> m_container;
    QStringList m_deleted;
};

TEST_F(PruneCacheTest, DeletesFilesOfNoProfileOrScriptAndKeepsFolders)
{
    // With profiles 11 and 12 and script 7, the name has to be exactly the id plus extension:
    // 12.backup.yaml goes although profile 12 exists. Loose files in providers go too (99.yaml),
    // while subfolders are left alone.
    for (const char* name : {"profiles/11.yaml", "profiles/12.yaml", "profiles/13.yaml", "profiles/notes.txt",
             "profiles/12.backup.yaml", "profiles/providers/99.yaml", "profiles/providers/55/p.yaml",
             "scripts/7.js", "scripts/8.js"})
        touch(QString::fromLatin1(name));
    setProfiles({11, 12});
    Script seven;
    seven.id = 7;
    m_container->scriptsProvider.set(ScriptsValue::loaded({seven}));
    auto prune = makePrune();
    waitForTask(prune.pruneUnusedFiles());
    // Sorted because the order of deletion is not part of the contract. The order is by character,
    // so "8.js" comes after "13.yaml".
    m_deleted.sort();
    EXPECT_EQ(m_deleted, (QStringList {u"12.backup.yaml"_qs, u"13.yaml"_qs, u"8.js"_qs, u"99.yaml"_qs,
                             u"notes.txt"_qs}));
    EXPECT_TRUE(exists(QStringLiteral("profiles/11.yaml")));
    EXPECT_TRUE(exists(QStringLiteral("scripts/7.js")));
    // The folder of a deleted profile stays, with its content.
    EXPECT_TRUE(exists(QStringLiteral("profiles/providers/55/p.yaml")));
}

TEST_F(PruneCacheTest, MissingFoldersAreSkipped)
{
    auto prune = makePrune();
    EXPECT_NO_THROW(waitForTask(prune.pruneUnusedFiles()));
    EXPECT_TRUE(m_deleted.isEmpty());
}

// A profile added while the worker lists the folders keeps its file.
TEST_F(PruneCacheTest, ProfileAddedDuringTheScanKeepsItsFile)
{
    touch(QStringLiteral("profiles/11.yaml"));
    touch(QStringLiteral("profiles/20.yaml"));
    touch(QStringLiteral("profiles/21.yaml"));
    setProfiles({11});
    auto prune = makePrune();
    // The hook runs between listing and deleting. By then 20.yaml is already listed, so it
    // survives only if the profile ids are read after the listing; 21.yaml still has no profile
    // and goes.
    prune.afterListing = [this] { setProfiles({11, 20}); };
    waitForTask(prune.pruneUnusedFiles());
    EXPECT_EQ(m_deleted, QStringList {u"21.yaml"_qs});
    EXPECT_TRUE(exists(QStringLiteral("profiles/20.yaml")));
}

// Before the profile list is read every file would look orphaned.
TEST_F(PruneCacheTest, NothingHappensBeforeTheProfileListIsLoaded)
{
    touch(QStringLiteral("profiles/11.yaml"));
    // No profiles are set, so 11.yaml would count as unused; the callback that answers false is
    // all that holds the pruning back.
    auto prune = makePrune(false);
    waitForTask(prune.pruneUnusedFiles());
    EXPECT_TRUE(m_deleted.isEmpty());
    EXPECT_TRUE(exists(QStringLiteral("profiles/11.yaml")));
}

TEST_F(PruneCacheTest, AFailedDeletionIsRaisedAfterAllEnded)
{
    touch(QStringLiteral("profiles/13.yaml"));
    touch(QStringLiteral("profiles/14.yaml"));
    // This lambda is a coroutine that uses its capture, so the closure must stay alive while its
    // task runs. It deletes nothing and reports "busy" for 13.yaml only.
    PruneCache prune(*m_container, *m_paths,
        [this](QString p) -> QCoro::Task<QString> {
            m_deleted.append(QFileInfo(p).fileName());
            co_return p.endsWith(u"13.yaml") ? u"busy"_qs : QString();
        },
        [] { return true; });
    EXPECT_THROW(waitForTask(prune.pruneUnusedFiles()), ProfileError);
    // Both files were tried, so one error does not stop the other deletion. Only the count is
    // checked, as either file may come first.
    EXPECT_EQ(m_deleted.size(), 2);
}

TEST(ExternalProvidersPath, ConfinedToTheFolder)
{
    const QString root = QDir::tempPath() + u"/vt-providers-root";
    QDir().mkpath(root);
    EXPECT_EQ(ExternalProviders::confinedPath(root, QStringLiteral("a.yaml")), root + u"/a.yaml");
    // An absolute path is accepted when it lies below the root, and its subfolder need not exist:
    // nothing here creates sub.
    EXPECT_EQ(ExternalProviders::confinedPath(root, root + u"/sub/a.yaml"), root + u"/sub/a.yaml");
    EXPECT_EQ(ExternalProviders::confinedPath(root, QStringLiteral("../a.yaml")), std::nullopt);
    EXPECT_EQ(ExternalProviders::confinedPath(root, QStringLiteral("/etc/passwd")), std::nullopt);
    // This begins with the root but resolves to a sibling folder, so the dots must be resolved
    // before comparing.
    EXPECT_EQ(ExternalProviders::confinedPath(root, root + u"/../x/a.yaml"), std::nullopt);
    // A plain prefix test would let this through: "vt-providers-root-other" starts with the root's
    // name. The match has to end at a path separator.
    EXPECT_EQ(ExternalProviders::confinedPath(root, root + u"-other/a.yaml"), std::nullopt);
    EXPECT_EQ(ExternalProviders::confinedPath(QString(), QStringLiteral("a.yaml")), std::nullopt);
    // A link inside that points out of the folder.
    QFile::link(QDir::tempPath(), root + u"/out");
    // As text this path is inside the root; only resolving the link shows that it leads to the
    // temp folder.
    EXPECT_EQ(ExternalProviders::confinedPath(root, QStringLiteral("out/a.yaml")), std::nullopt);
    // Removes the link itself and does not follow it into the temp folder.
    QDir(root).removeRecursively();
}

// Side-loading writes where the core reads: a relative path against the
// core's home, a file provider's own path kept; a path outside the home
// folder is refused with nothing written and the core not asked.
TEST_F(PruneCacheTest, SideLoadWritesInsideTheHomeFolderOnly)
{
    CoreConnection::Options options;
    options.socketPath = path(QStringLiteral("core.sock"));
    // No core can be started from this path, so the errors expected below have to come from checks
    // made before any request.
    options.executablePath = QStringLiteral("/nonexistent");
    CoreConnection connection(options);
    CoreService core(connection);
    int reloads = 0;
    const QString homeDir = path(QStringLiteral("home"));
    QDir().mkpath(homeDir);
    // The first callback counts reloads and the last one supplies the home folder that relative
    // provider paths are resolved against.
    ExternalProviders providers(*m_container, core, {[&] { ++reloads; }, {}, [homeDir] { return homeDir; }});
    ExternalProvider provider;
    provider.name = QStringLiteral("sub");
    provider.path = path(QStringLiteral("victim.txt"));
    touch(QStringLiteral("victim.txt"));
    const QString error = waitForTask(providers.sideLoadProviderItem(provider, "payload"));
    EXPECT_TRUE(error.contains(u"outside"_qs)) << qPrintable(error);
    QFile victim(path(QStringLiteral("victim.txt")));
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("x"));
    // The reload callback runs once even though the write was refused.
    EXPECT_EQ(reloads, 1);

    // A file provider's relative path, outside the profile's providers folder
    // but inside the home: allowed as far as the checks go (invalid UTF-8 here,
    // refused before the core is asked, the old file kept).
    provider.path = QStringLiteral("./rules/own.yaml");
    // The same file as "./rules/own.yaml" seen from homeDir, so an accepted write would replace
    // its "x".
    touch(QStringLiteral("home/rules/own.yaml"));
    const QString bad = waitForTask(providers.sideLoadProviderItem(provider, QByteArray("\xff\xfe", 2)));
    EXPECT_TRUE(bad.contains(u"UTF-8"_qs)) << qPrintable(bad);
    QFile kept(homeDir + u"/rules/own.yaml");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("x"));
}

} // namespace
} // namespace vantorel::test
