// The shared test main gives the binary its own home before anything reads
// it: the paths the app writes to all lie inside one temporary folder, away
// from the user's own home.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace {

TEST(OwnTestHome, EveryPathTheAppWritesLiesInTheBinarysTemporaryFolder)
{
    const passwd* user = getpwuid(getuid());
    ASSERT_TRUE(user);
    const QString realHome = QDir(QString::fromLocal8Bit(user->pw_dir)).canonicalPath();
    const QString home = QDir::homePath();
    EXPECT_NE(QDir(home).canonicalPath(), realHome);
    const QString own = QDir::cleanPath(home + QStringLiteral("/.."));
    EXPECT_TRUE(QDir(own).dirName().startsWith(QStringLiteral("vantorel-test-"))) << own.toStdString();

    for (const auto location : { QStandardPaths::HomeLocation, QStandardPaths::AppDataLocation,
             QStandardPaths::GenericDataLocation, QStandardPaths::ConfigLocation, QStandardPaths::CacheLocation }) {
        const QString path = QStandardPaths::writableLocation(location);
        EXPECT_TRUE(path.startsWith(own + u'/')) << int(location) << ": " << path.toStdString();
    }
}

} // namespace
