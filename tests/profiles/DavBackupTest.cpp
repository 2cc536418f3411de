// The WebDAV client and the remote backup against a real lighttpd with
// mod_webdav and Basic authentication on a free local port.
#include "BackupHomes.h"
#include "ScopedLanguage.h"
#include "DavServer.h"
#include "TempHome.h"
#include "WaitFor.h"

#include "profiles/DavClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class DavBackupTest : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs against
        // a server that did not start.
        ASSERT_TRUE(server.start());
    }

    // Builds the address and login of the running server. The arguments vary only what tests need
    // to differ: the remote file name, and a slash after the address.
    DAVProps binding(const QString& fileName = u"backup.zip"_s, bool trailingSlash = false) const
    {
        return DAVProps { server.url() + (trailingSlash ? u"/"_s : QString()), server.user(), server.password(),
            fileName };
    }

    // The QFile closes when the function returns, so the bytes are on disk before a caller hands
    // the path to an upload. An existing file of that name is truncated, which lets a test reuse
    // one name.
    QString localFile(const QString& name, const QByteArray& bytes)
    {
        const QString file = path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }

    // A file that cannot be opened reads as an empty array, so comparing it with non-empty
    // expected bytes fails without a separate existence check.
    static QByteArray read(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // A client of a server that takes the connection and never answers, with short limits.
    static DAVClient silentServerClient(const QTcpServer& silent)
    {
        // All three limits are 300 ms, so a request that gets no answer ends quickly instead of
        // holding up the test.
        const DavTimeouts limits { std::chrono::milliseconds(300), std::chrono::milliseconds(300),
            std::chrono::milliseconds(300) };
        return DAVClient(
            DAVProps { u"http://127.0.0.1:%1"_s.arg(silent.serverPort()), u"u"_s, u"p"_s, u"backup.zip"_s }, limits);
    }

    // Runs the task to its end and turns an exception into its text. An empty string stands for
    // success, so tests check isEmpty() or search for a part of the message.
    static QString failureOf(QCoro::Task<> task)
    {
        try {
            waitForTask(std::move(task));
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return {};
    }

    // Waits for the connectivity check that the client started.
    static bool connectivityOf(DAVClient& client)
    {
        // connectivity() holds no value until the check has finished. The wait keeps the event
        // loop running for up to 10 seconds; if it runs out, a failure is recorded and false is
        // returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.connectivity().has_value(); }, 10000));
        return client.connectivity().value_or(false);
    }

    DavServer server;
};

TEST_F(DavBackupTest, UploadAndDownloadReachOneRemoteFileWithOrWithoutTheFinalSlash)
{
    // The body is 300,003 bytes long, and its different last three bytes make a transfer that lost
    // its tail show up in the comparison.
    const QByteArray bytes = QByteArray(300'000, 'z') + "end";
    DAVClient plain(binding());
    EXPECT_TRUE(connectivityOf(plain));
    waitForTask(plain.uploadBackup(localFile(u"up.zip"_s, bytes)));
    EXPECT_EQ(read(server.served(u"Vantorel/backup.zip"_s)), bytes);

    // The folder is there now (MKCOL answers 405); the other spelling of the address finds the file.
    DAVClient slash(binding(u"backup.zip"_s, true));
    EXPECT_EQ(slash.remoteBackupUrl(), plain.remoteBackupUrl());
    const QString target = path(u"down.zip"_s);
    waitForTask(slash.downloadBackup(target));
    EXPECT_EQ(read(target), bytes);
}

TEST_F(DavBackupTest, ServerAddressWithAPathKeepsTheFolderBelowIt)
{
    // MKCOL creates a single level and needs the parent to exist, so the test makes the dav folder
    // itself and leaves only the folder below it to the client.
    QDir().mkpath(server.served(u"dav"_s));
    DAVProps props = binding();
    props.uri += u"/dav"_s;
    DAVClient client(props);
    waitForTask(client.uploadBackup(localFile(u"up.zip"_s, "x")));
    EXPECT_TRUE(QFileInfo::exists(server.served(u"dav/Vantorel/backup.zip"_s)));
}

TEST_F(DavBackupTest, RenamedFileIsTheOneUploadedAndDownloaded)
{
    DAVClient client(binding(u"laptop.zip"_s));
    waitForTask(client.uploadBackup(localFile(u"up.zip"_s, "renamed")));
    EXPECT_EQ(read(server.served(u"Vantorel/laptop.zip"_s)), "renamed");
    // The default name must not appear as well, which would mean that the configured name was
    // ignored somewhere on the way.
    EXPECT_FALSE(QFileInfo::exists(server.served(u"Vantorel/backup.zip"_s)));
    waitForTask(client.downloadBackup(path(u"down.zip"_s)));
    EXPECT_EQ(read(path(u"down.zip"_s)), "renamed");
}

TEST_F(DavBackupTest, WrongPasswordFailsEveryRequestAndLeavesNothing)
{
    DAVProps props = binding();
    props.password = u"wrong"_s;
    DAVClient client(props);
    EXPECT_FALSE(connectivityOf(client));
    EXPECT_TRUE(failureOf(client.uploadBackup(localFile(u"up.zip"_s, "x"))).contains(u"401"_s));
    // With the login refused, not even the remote folder may have been created.
    EXPECT_FALSE(QFileInfo::exists(server.served(u"Vantorel"_s)));
    const QString target = path(u"down.zip"_s);
    EXPECT_FALSE(failureOf(client.downloadBackup(target)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(DavBackupTest, MissingRemoteFileIsAFailedDownloadThatWritesNothing)
{
    DAVClient client(binding(u"absent.zip"_s));
    const QString target = path(u"down.zip"_s);
    EXPECT_TRUE(failureOf(client.downloadBackup(target)).contains(u"404"_s));
    // The local target must not be created for a failed request, since an empty file there could
    // be taken for a backup.
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(DavBackupTest, ABackupBeyondTheCapIsCutOffAnnouncedOrNot)
{
    // Checks the default cap first, because the rest of the test replaces it with 100,000 bytes to
    // make a 300,000 byte file too large.
    ASSERT_EQ(DAVClient(binding()).maxDownloadBytes(), DAVClient::kMaxBackupBytes);
    const QByteArray bytes(300'000, 'z');
    QDir().mkpath(server.served(u"Vantorel"_s));
    QFile served(server.served(u"Vantorel/backup.zip"_s));
    ASSERT_TRUE(served.open(QIODevice::WriteOnly));
    served.write(bytes);
    // Closing writes out buffered bytes, so the server offers the full 300,000 bytes when the
    // download starts.
    served.close();
    DAVClient client(binding());
    client.setMaxDownloadBytes(100'000);
    const QString target = path(u"down.zip"_s);
    EXPECT_EQ(failureOf(client.downloadBackup(target)), u"The backup file is too large to restore"_s);
    EXPECT_FALSE(QFileInfo::exists(target));

    // A server that announces no length and keeps sending.
    QTcpServer endless;
    ASSERT_TRUE(endless.listen(QHostAddress::LocalHost));
    QObject::connect(&endless, &QTcpServer::newConnection, &endless, [&endless] {
        QTcpSocket* socket = endless.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            const QByteArray request = socket->readAll();
            // A request to create the folder gets a complete answer with an empty body, and the
            // connection stays open for the request that follows it.
            if (request.startsWith("MKCOL")) {
                socket->write("HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n");
                return;
            }
            // Without a Content-Length the body ends only when the connection closes, so the
            // client cannot refuse by the header and has to count what arrives.
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            // Up to 30 blocks of 10,000 bytes make 300,000, three times the cap. The state check
            // ends the loop once the socket is no longer connected.
            for (int i = 0; i < 30 && socket->state() == QAbstractSocket::ConnectedState; ++i)
                socket->write(QByteArray(10'000, 'x'));
        });
    });
    DAVClient stream(DAVProps { u"http://127.0.0.1:%1"_s.arg(endless.serverPort()), u"u"_s, u"p"_s, u"backup.zip"_s });
    stream.setMaxDownloadBytes(100'000);
    EXPECT_EQ(failureOf(stream.downloadBackup(target)), u"The backup file is too large to restore"_s);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(DavBackupTest, ABindingWithoutAFileNameIsRefusedBeforeAnyRequest)
{
    // A name of two spaces has to be refused just like an empty one.
    for (const QString& name : { QString(), u"  "_s }) {
        DAVClient client(binding(name));
        const QString target = path(u"down.zip"_s);
        EXPECT_EQ(failureOf(client.downloadBackup(target)), u"File cannot be empty"_s);
        EXPECT_EQ(failureOf(client.uploadBackup(localFile(u"up.zip"_s, "x"))), u"File cannot be empty"_s);
        EXPECT_FALSE(QFileInfo::exists(target));
        // The missing folder on the server shows that neither call got as far as creating it.
        EXPECT_FALSE(QFileInfo::exists(server.served(u"Vantorel"_s)));
    }
}

TEST_F(DavBackupTest, FailuresSpeakTheUserLanguage)
{
    ScopedLanguage language(u"ja"_s);
    DAVClient client(binding(u"absent.zip"_s));
    const QString missing = failureOf(client.downloadBackup(path(u"down.zip"_s)));
    QTcpServer silent;
    // Port 0 lets the system pick a free port. Nothing here reads from or writes to a connection,
    // so only the limits of the client can end the request.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    DAVClient stalled = silentServerClient(silent);
    const QString timedOut = failureOf(stalled.ensureRemoteFolder());
    // This file was never written, so the upload fails on the local side, unlike the 404 answer
    // and the timeout before it.
    const QString unreadable = failureOf(client.uploadBackup(path(u"none.zip"_s)));
    EXPECT_TRUE(missing.startsWith(u"GET "_s) && missing.contains(u" の応答: 404"_s)) << missing.toStdString();
    EXPECT_TRUE(timedOut.endsWith(u": タイムアウトしました"_s)) << timedOut.toStdString();
    EXPECT_TRUE(unreadable.contains(u"を読み込めません"_s)) << unreadable.toStdString();
}

TEST_F(DavBackupTest, UnreachableOrSilentServerMakesConnectivityFalseWithinTheLimits)
{
    // Stopped before the client exists, so its connectivity check already meets a closed port.
    server.stop();
    DAVClient gone(binding());
    EXPECT_FALSE(connectivityOf(gone));
    EXPECT_FALSE(failureOf(gone.ensureRemoteFolder()).isEmpty());

    // A server that takes the connection and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    DAVClient stalled = silentServerClient(silent);
    EXPECT_FALSE(connectivityOf(stalled));
    EXPECT_TRUE(failureOf(stalled.ensureRemoteFolder()).contains(u"timed out"_s));
}

TEST_F(DavBackupTest, ServerKilledMidUploadIsAnErrorAndLeavesNoRemoteFile)
{
    const QString file = localFile(u"big.zip"_s, QByteArray(100 * 1024 * 1024, 'q'));
    DAVClient client(binding());
    // The folder is created before the kill is armed, so the server is lost during the upload
    // itself. The threshold is 2 MiB of a 100 MiB body, which leaves most of it unsent.
    waitForTask(client.ensureRemoteFolder());
    // Gone once part of the body has reached it.
    server.killAfter("rchar", 2 * 1024 * 1024);
    EXPECT_FALSE(failureOf(client.uploadBackup(file)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(server.served(u"Vantorel/backup.zip"_s)));
}

TEST_F(DavBackupTest, RemoteBackupThenRestoreIntoAnotherHomeAndAKilledDownloadRestoresNothing)
{
    BackupHome source(path(u"a"_s), 'a');
    BackupHome target(path(u"b"_s), 'b');
    source.addProfile(101, u"work"_s, "proxies: [work]\n");
    source.addScript(201, u"rename"_s, u"const main = (c) => c;"_s);
    source.settle();
    DAVClient client(binding());
    waitForTask(source.service->backupToRemote(client));
    EXPECT_TRUE(QDir(source.paths.getTemporaryDirPath()).isEmpty()) << "the local archive is removed";

    waitForTask(target.service->restoreFromRemote(client, RestoreOption::all));
    target.settle();
    EXPECT_EQ(target.profileRows(), source.profileRows());
    EXPECT_EQ(target.profileText(101), "proxies: [work]\n");
    // The downloaded archive must be gone once the restore has finished.
    EXPECT_FALSE(QFileInfo::exists(target.paths.getBackupFilePath()));

    // A large remote file sent slowly (seconds), and the server gone in the middle of it.
    server.stop();
    ASSERT_TRUE(server.start(2'000));
    BackupHome fresh(path(u"c"_s), 'c');
    // QFile does not create folders, so this open relies on the folder from the backup above still
    // being there after the restart.
    QFile big(server.served(u"Vantorel/big.zip"_s));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(20 * 1024 * 1024, 'x'));
    big.close();
    DAVClient bigClient(binding(u"big.zip"_s));
    // Armed before the restore begins, because waitForTask() returns only when the restore is
    // over.
    server.killAfterDelay(std::chrono::milliseconds(300));
    const QString error = [&] {
        try {
            waitForTask(fresh.service->restoreFromRemote(bigClient, RestoreOption::all));
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }();
    EXPECT_FALSE(error.isEmpty());
    // The remote file is 20 MiB of the letter x and no zip archive. Had it arrived in full, the
    // complaint would be about its content, so the absence of that text places the failure in the
    // transfer.
    EXPECT_FALSE(error.contains(u"Invalid backup file"_s)) << "the download itself failed";
    // A broken download leaves no trace: no rows, no partial archive and no unpacked folder.
    EXPECT_TRUE(fresh.profileRows().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fresh.paths.getBackupFilePath()));
    EXPECT_FALSE(QFileInfo::exists(fresh.paths.getRestoreDirPath()));
}

} // namespace
