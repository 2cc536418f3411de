/*
 * Builds the working parts of the profile code on a temporary home folder, with a fake core and a
 * local server in place of the real ones. SetUp creates the objects from the bottom up, since the
 * later ones are given references to the earlier ones, and TearDown takes the active ones down
 * again in reverse. The remaining helpers let a test look past the code it checks, at leftover
 * temporary files, the decoded profile text and the rows in the database.
 */
#include "ProfilesFixture.h"

#include <QDirIterator>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel::test {

// Builds the text by hand, so equal arguments give equal bytes and tests can compare whole files.
// Two proxies with the prefix "node" become node0 on port 20000 and node1 on port 20001, and the
// group lists [node0, node1].
QByteArray sampleConfiguration(int proxies, const QString& prefix)
{
    QByteArray text = "mixed-port: 7890\nproxies:\n";
    for (int i = 0; i < proxies; ++i) {
        const QByteArray name = (prefix + QString::number(i)).toUtf8();
        text += "  - {name: " + name + ", type: ss, server: 127.0.0.1, port: " + QByteArray::number(20000 + i)
            + ", cipher: aes-128-gcm, password: p}\n";
    }
    text += "proxy-groups:\n  - {name: Auto, type: select, proxies: [";
    for (int i = 0; i < proxies; ++i)
        text += (i ? ", " : "") + (prefix + QString::number(i)).toUtf8();
    text += "]}\nrules:\n  - MATCH,Auto\n";
    return text;
}

// Notes the path, content and folder permissions before it answers, so the lists keep the same
// length in all modes. The answer has three forms: no value when the core is silent, an empty
// string for accepted content, and a text that says why it was refused.
QCoro::Task<std::optional<QString>> FakeProfileCore::validateConfigFile(QString path)
{
    validatedPaths.append(path);
    QFile file(path);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    validatedContents.append(content);
    folderPermissions.append(QFileInfo(QFileInfo(path).absolutePath()).permissions());
    switch (mode) {
    case Mode::silent:
        co_return std::nullopt;
    case Mode::throwing:
        // Thrown inside the coroutine, so it reaches the caller when the task is awaited.
        throw std::runtime_error("core link broke");
    case Mode::judge:
        break;
    }
    if (!content.contains("proxies:"))
        co_return u"yaml: line 1: not a proxy configuration"_s;
    co_return QString();
}

QCoro::Task<QString> FakeProfileCore::deleteFile(QString path)
{
    deletedPaths.append(path);
    co_return QString();
}

void ProfilesFixture::SetUp()
{
    TempHome::SetUp();
    QDir().mkpath(temporaryDir());
    m_paths = std::make_unique<AppPaths>(path(u"home"_s), temporaryDir(), std::nullopt);
    // A fixed machine id keeps the codec independent of the computer that runs the tests.
    m_codec = std::make_unique<DataCodec>(&m_secureStore, [] { return u"test-machine-id"_s; });
    m_files = std::make_unique<ProfileFiles>(*m_paths, *m_codec, m_core);
    QDir().mkpath(m_paths->getHomeDirPath());
    m_database = std::make_unique<db::AppDatabase>(*m_paths);
    m_profilesState = std::make_unique<StateProfilesHost::ProfilesState>(u"profilesProvider"_s);
    m_currentId = std::make_unique<StateProvider<std::optional<qint64>>>(u"currentProfileIdProvider"_s);
    m_updating = StateProfilesHost::makeUpdatingFamily();
    // The host gets counters in place of the real stop and apply actions, so a test can check how
    // often each one ran.
    m_host = std::make_unique<StateProfilesHost>(*m_profilesState, *m_currentId, *m_updating,
        &m_database->profilesDao(),
        StateProfilesHost::Actions {[this] { ++m_stopCalls; }, [this] { ++m_applyCalls; }});
    m_operations = std::make_unique<ProfileOperations>(*m_host, *m_files);
    m_network = std::make_unique<QNetworkAccessManager>();
    SubscriptionLimits limits;
    // Short limits, so that a download that hangs ends within seconds and does not hold up the
    // test run.
    limits.inactivity = 2s;
    limits.total = 10s;
    m_downloader = makeDownloader(limits);
    m_fetcher = std::make_unique<ProfileFetcher>(*m_downloader, *m_files);
    m_server = std::make_unique<standin::SubscriptionServer>();
    ASSERT_TRUE(m_server->listen());
}

std::unique_ptr<SubscriptionDownloader> ProfilesFixture::makeDownloader(SubscriptionLimits limits)
{
    // The override is read through the lambda at each call, so a test can change it after the
    // downloader has been made.
    return std::make_unique<SubscriptionDownloader>(
        *m_network, [this] { return m_userAgentOverride; }, u"1.4.0"_s, limits);
}

// Users go before what they use: the fetcher before the downloader, the downloader before the
// network manager, and the host before the database whose DAO it points to. The home folder is
// removed last, after the database in it is closed.
void ProfilesFixture::TearDown()
{
    m_server.reset();
    m_fetcher.reset();
    m_downloader.reset();
    m_network.reset();
    m_operations.reset();
    m_host.reset();
    // Waits until the database is closed before it is destroyed. The check covers a SetUp that
    // ended before the database was made.
    if (m_database)
        m_database->close().waitForFinished();
    m_database.reset();
    TempHome::TearDown();
}

QStringList ProfilesFixture::temporaryEntries() const
{
    QStringList entries;
    // Takes in hidden entries and subfolders, so a leftover copy deeper down is found too.
    QDirIterator it(temporaryDir(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(it.next());
    return entries;
}

QByteArray ProfilesFixture::storedText(qint64 id)
{
    return waitForTask(m_files->readProfileText(id));
}

QList<Profile> ProfilesFixture::databaseProfiles()
{
    // Asks the DAO directly and blocks for the answer. The host's list is not involved, so the
    // result shows what was really stored.
    return m_database->profilesDao().selectProfilesOrdered().get().result();
}

} // namespace vantorel::test
