#pragma once

// What the benchmarks that start the program as a child process share: a home
// folder of their own with a private session bus and unlocked keyring, as a
// desktop session gives the program, and /proc; waiting on the event loop is
// LoopWatch.h's waitUntil.
#include "AwaitTask.h"
#include "LoopWatch.h"

#include "account/AccountApi.h"
#include "account/AccountHttpClient.h"
#include "account/ApiHelper.h"
#include "account/HiddenText.h"
#include "account/RequestCodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <optional>
#include <utility>

namespace vantorel::bench {

inline QString procFile(qint64 pid, const QString& name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline bool alive(qint64 pid)
{
    const QString stat = procFile(pid, QStringLiteral("stat"));
    const qsizetype end = stat.lastIndexOf(u')');
    return end > 0 && stat.mid(end + 2, 1) != QStringLiteral("Z");
}

// A session bus of our own with an unlocked keyring on it; ends with the bus.
class PrivateKeyring {
public:
    bool start(QProcessEnvironment& env)
    {
        QProcess bus;
        bus.setProcessEnvironment(env);
        bus.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--fork"), QStringLiteral("--print-address=1"),
                QStringLiteral("--print-pid=1") });
        if (!bus.waitForFinished(10000) || bus.exitCode() != 0)
            return false;
        const QStringList lines = QString::fromUtf8(bus.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        if (lines.size() < 2)
            return false;
        m_busPid = lines[1].trimmed().toLongLong();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), lines[0].trimmed());
        QProcess keyring;
        keyring.setProcessEnvironment(env);
        keyring.start(QStringLiteral("gnome-keyring-daemon"), { QStringLiteral("--unlock"), QStringLiteral("--components=secrets") });
        if (!keyring.waitForStarted(10000))
            return false;
        keyring.write("bench-keyring");
        keyring.closeWriteChannel();
        return keyring.waitForFinished(10000) && keyring.exitCode() == 0;
    }
    ~PrivateKeyring()
    {
        // The keyring daemon leaves with its bus.
        if (m_busPid > 0)
            ::kill(pid_t(m_busPid), SIGTERM);
    }

private:
    qint64 m_busPid = 0;
};

// HOME, the XDG folders and a private keyring in root; false when the
// keyring cannot start (dbus-daemon, gnome-keyring: see scripts/setup).
inline bool prepareProgramHome(const QString& root, QProcessEnvironment& env, PrivateKeyring& keyring)
{
    env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, folder] : { std::pair { QStringLiteral("HOME"), QString() },
             { QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/data") },
             { QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/config") },
             { QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("/cache") },
             { QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/run") } }) {
        QDir().mkpath(root + folder);
        env.insert(name, root + folder);
    }
    QFile::setPermissions(root + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return keyring.start(env);
}

// A session token from the account service at baseUrl, as the sign-in page gets one.
inline std::optional<QString> signInAt(const QString& baseUrl, const QString& email, const QString& password)
{
    RequestCodec::setCodecKey(HiddenText::codecKeyText());
    ApiHelper::setBaseURL(baseUrl);
    AccountHttpClient client(AccountHttpClient::Kind::Login);
    AccountApi api(client, &client);
    try {
        return AccountApi::loginTokenOf(test::waitForTask(api.login(email, password)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vantorel::bench
