// The one main of every test binary: a Qt application on the offscreen
// platform, then GoogleTest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef VANTOREL_TEST_GUI
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests never touch the user's real keyring or accessibility bus.
    qputenv("QT_ACCESSIBILITY", "0");
    TestApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
