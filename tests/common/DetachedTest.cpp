// A task handed off with nobody awaiting it: it still runs to its end, and an
// exception it lets out lands in the debug log with its label.
#include "common/AppPaths.h"
#include "common/DebugLogFile.h"
#include "common/Detached.h"

#include "FreshPathsHome.h"

#include <QCoroTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

using namespace vantorel;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class Detached : public test::FreshPathsHome {
protected:
    static QString logText()
    {
        EXPECT_TRUE(DebugLogFile::instance().waitForWrites());
        QFile file(DebugLogFile::instance().getDebugLogFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// Suspends first, so the caller is long gone when it ends or throws.
QCoro::Task<int> later(bool* reachedEnd, bool fail)
{
    co_await QCoro::sleepFor(20ms);
    if (fail)
        throw std::runtime_error("core went away");
    *reachedEnd = true;
    co_return 1;
}

TEST_F(Detached, RunsToItsEndAndLogsWhatItThrowsUnderItsLabel)
{
    bool ended = false;
    runDetached(later(&ended, false), u"quiet"_s);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000));

    bool never = false;
    runDetached(later(&never, true), u"restart core"_s);
    // Its throw, logged, is its end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return logText().contains(u"restart core: core went away"_s); }, 5000));
    EXPECT_FALSE(never);
    const QString log = logText();
    EXPECT_TRUE(log.contains(u"Uncaught async error"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"restart core: core went away"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"quiet"_s));
}

} // namespace
