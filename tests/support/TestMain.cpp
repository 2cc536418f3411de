// The one main of every test binary: its own temporary home, a Qt
// application on the offscreen platform, then GoogleTest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#ifdef VANTOREL_TEST_GUI
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

// Before anything reads them: HOME and the XDG folders point into one fresh
// folder, removed when the binary ends, so that no test
// (nor a process it starts) writes into the user's own files.
bool useOwnHome(const QTemporaryDir& dir)
{
    if (!dir.isValid())
        return false;
    const struct {
        const char* name;
        const char* relative;
    } folders[] = { { "HOME", "home" }, { "XDG_CONFIG_HOME", "home/.config" },
        { "XDG_DATA_HOME", "home/.local/share" }, { "XDG_CACHE_HOME", "home/.cache" },
        { "XDG_STATE_HOME", "home/.local/state" } };
    for (const auto& folder : folders) {
        const QString path = dir.filePath(QString::fromLatin1(folder.relative));
        if (!QDir().mkpath(path))
            return false;
        qputenv(folder.name, QFile::encodeName(path));
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vantorel-test-XXXXXX"));
    if (!useOwnHome(home)) {
        std::fprintf(stderr, "no temporary home folder for the tests\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests never touch the user's real keyring or accessibility bus.
    qputenv("QT_ACCESSIBILITY", "0");
    TestApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
