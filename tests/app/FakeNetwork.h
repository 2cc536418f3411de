#pragma once

#include "TempHome.h"
#include "common/DebugLogFile.h"

#include <QFile>
#include <QList>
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

// The recording networksetup and route of tests/app/fakes first on PATH, with
// the machine's network state in a JSON file, and a debug log of the test's own.
class FakeNetwork : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_path = qgetenv("PATH");
        qputenv("PATH", QByteArray(VANTOREL_SOURCE_DIR "/tests/app/fakes:") + m_path);
        qputenv("FAKE_TOOLS_LOG", QFile::encodeName(path(QStringLiteral("calls.log"))));
        qputenv("FAKE_NETWORK_STATE", QFile::encodeName(path(QStringLiteral("network.json"))));
        m_logPath = path(QStringLiteral("debug.log"));
        m_log = std::make_unique<DebugLogFile>([p = m_logPath] { return p; });
    }
    void TearDown() override
    {
        m_log.reset();
        qputenv("PATH", m_path);
        qunsetenv("FAKE_TOOLS_LOG");
        qunsetenv("FAKE_NETWORK_STATE");
        TempHome::TearDown();
    }

    static QString fakesDir() { return QStringLiteral(VANTOREL_SOURCE_DIR "/tests/app/fakes"); }

    void setState(const nlohmann::ordered_json& state)
    {
        QFile file(path(QStringLiteral("network.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(state.dump()));
    }
    nlohmann::ordered_json state() const
    {
        QFile file(path(QStringLiteral("network.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return nlohmann::ordered_json::parse(file.readAll().toStdString());
    }

    QList<ToolCall> calls() const
    {
        QList<ToolCall> result;
        QFile file(path(QStringLiteral("calls.log")));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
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
    void clearCalls() { QFile::remove(path(QStringLiteral("calls.log"))); }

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
    QByteArray m_path;
    QString m_logPath;
    std::unique_ptr<DebugLogFile> m_log;
};

} // namespace vantorel::test
