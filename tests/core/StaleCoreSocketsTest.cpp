// A killed app leaves its core socket in the folder; the next start removes
// the sockets of ours that nothing listens on, and nothing else.
#include "core/CoreConnection.h"
#include "core/StaleCoreSockets.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vantorel;

namespace {

// A socket file as a killed process leaves it: bound, then closed unremoved.
bool leaveDeadSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

class StaleCoreSockets : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(leaveDeadSocket(path("QlxSocket_17.sock")));
        ASSERT_TRUE(leaveDeadSocket(path("QlxSocket_9999.sock")));
        ASSERT_TRUE(m_live.listen(path("QlxSocket_2.sock"))) << m_live.errorString().toStdString();
        // Named unlike ours, or ours but no socket, or a link to a dead one.
        ASSERT_TRUE(leaveDeadSocket(path("OtherSocket_4.sock")));
        ASSERT_TRUE(leaveDeadSocket(path("QlxSocket_12345.sock")));
        QFile plain(path("QlxSocket_3.sock"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        ASSERT_TRUE(leaveDeadSocket(path("target")));
        ASSERT_TRUE(QFile::link(path("target"), path("QlxSocket_5.sock")));
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    bool exists(const char* name) const { return QFileInfo(path(name)).exists() || QFileInfo(path(name)).isSymLink(); }

    void expectOnlyTheDeadOnesOfOursGone() const
    {
        EXPECT_FALSE(exists("QlxSocket_17.sock"));
        EXPECT_FALSE(exists("QlxSocket_9999.sock"));
        for (const char* kept : { "QlxSocket_2.sock", "OtherSocket_4.sock", "QlxSocket_12345.sock", "QlxSocket_3.sock",
                 "QlxSocket_5.sock", "target" })
            EXPECT_TRUE(exists(kept)) << kept;
    }

    QTemporaryDir m_dir;
    QLocalServer m_live;
};

TEST_F(StaleCoreSockets, OnlyOursThatNobodyListensOnGo)
{
    EXPECT_EQ(removeStaleCoreSockets(m_dir.path()), 2);
    expectOnlyTheDeadOnesOfOursGone();
    EXPECT_EQ(removeStaleCoreSockets(m_dir.path()), 0);
}

// The connection of the next start sweeps the folder of its own socket.
TEST_F(StaleCoreSockets, TheNextStartsConnectionRemovesThem)
{
    CoreConnection::Options options;
    options.socketPath = path("QlxSocket_40.sock");
    CoreConnection connection(options);
    expectOnlyTheDeadOnesOfOursGone();
}

} // namespace
