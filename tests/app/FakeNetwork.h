#pragma once

#include "TempHome.h"
#include "common/ChildProcesses.h"
#include "common/CommandRunner.h"
#include "common/DebugLogFile.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QList>
#include <QTest>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>

namespace vantorel::test {

// One recorded run of a fake tool.
struct ToolCall {
    QString tool;
    QStringList args;
    friend bool operator==(const ToolCall&, const ToolCall&) = default;
};

inline void PrintTo(const ToolCall& call, std::ostream* os)
{
    *os << call.tool.toStdString() << " [" << call.args.join(QStringLiteral("|")).toStdString() << "]";
}

// The recording networksetup and route of tests/app/fakes first on PATH while
// it lives, with the machine's network state in a JSON file in `dir`.
class FakeNetworkTools {
public:
    explicit FakeNetworkTools(QString dir)
        : m_dir(std::move(dir))
        , m_path(qgetenv("PATH"))
    {
        qputenv("PATH", QByteArray(VANTOREL_SOURCE_DIR "/tests/app/fakes:") + m_path);
        qputenv("FAKE_TOOLS_LOG", QFile::encodeName(file(QStringLiteral("calls.log"))));
        qputenv("FAKE_NETWORK_STATE", QFile::encodeName(file(QStringLiteral("network.json"))));
    }
    ~FakeNetworkTools()
    {
        qputenv("PATH", m_path);
        qunsetenv("FAKE_TOOLS_LOG");
        qunsetenv("FAKE_NETWORK_STATE");
    }
    FakeNetworkTools(const FakeNetworkTools&) = delete;
    FakeNetworkTools& operator=(const FakeNetworkTools&) = delete;

    static QString fakesDir() { return QStringLiteral(VANTOREL_SOURCE_DIR "/tests/app/fakes"); }

    void setState(const nlohmann::ordered_json& state) const
    {
        QFile out(file(QStringLiteral("network.json")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray::fromStdString(state.dump()));
    }
    nlohmann::ordered_json state() const
    {
        QFile in(file(QStringLiteral("network.json")));
        if (!in.open(QIODevice::ReadOnly))
            return {};
        return nlohmann::ordered_json::parse(in.readAll().toStdString());
    }

    QList<ToolCall> calls() const
    {
        QList<ToolCall> result;
        QFile in(file(QStringLiteral("calls.log")));
        if (!in.open(QIODevice::ReadOnly))
            return result;
        while (!in.atEnd()) {
            const QByteArray line = in.readLine().trimmed();
            if (line.isEmpty())
                continue;
            const auto json = nlohmann::ordered_json::parse(line.toStdString());
            ToolCall call { QString::fromStdString(json["tool"].get<std::string>()), {} };
            for (const auto& arg : json["args"])
                call.args.append(QString::fromStdString(arg.get<std::string>()));
            result.append(call);
        }
        return result;
    }
    // The calls of networksetup whose second argument is the service, in order.
    QList<QStringList> callsFor(const QString& service) const
    {
        QList<QStringList> result;
        for (const ToolCall& call : calls())
            if (call.tool == u"networksetup" && call.args.size() > 1 && call.args[1] == service)
                result.append(call.args);
        return result;
    }
    void clearCalls() const { QFile::remove(file(QStringLiteral("calls.log"))); }

private:
    QString file(const QString& name) const { return QDir(m_dir).filePath(name); }

    QString m_dir;
    QByteArray m_path;
};

// A test of its own home with the fake tools and a debug log of its own.
class FakeNetwork : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_tools = std::make_unique<FakeNetworkTools>(home());
        m_logPath = path(QStringLiteral("debug.log"));
        m_log = std::make_unique<DebugLogFile>([p = m_logPath] { return p; });
    }
    void TearDown() override
    {
        endRunningTools();
        m_log.reset();
        m_tools.reset();
        TempHome::TearDown();
    }

    static QString fakesDir() { return FakeNetworkTools::fakesDir(); }
    // A tool left hanging by the test would resume its caller after the test
    // is gone: a fixture that owns the callers (managers, the core link) calls
    // this before it destroys them, so that they see their tools end.
    void endRunningTools()
    {
        CommandRunner::stopAll();
        EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcesses::pids().empty(); }, 5000));
        QCoreApplication::processEvents();
    }
    void setState(const nlohmann::ordered_json& state) { m_tools->setState(state); }
    nlohmann::ordered_json state() const { return m_tools->state(); }
    QList<ToolCall> calls() const { return m_tools->calls(); }
    QList<QStringList> callsFor(const QString& service) const { return m_tools->callsFor(service); }
    void clearCalls() { m_tools->clearCalls(); }

    QString debugLog()
    {
        m_log->waitForWrites();
        QFile file(m_logPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }
    DebugLogFile* log() { return m_log.get(); }

private:
    std::unique_ptr<FakeNetworkTools> m_tools;
    QString m_logPath;
    std::unique_ptr<DebugLogFile> m_log;
};

} // namespace vantorel::test
