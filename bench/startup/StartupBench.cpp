// Start-up as users see it: the program is started as a child process on a
// prepared home folder (signed in through the account stand-in, 100 stored
// profiles, a large subscription profile current, the session started at
// launch) and measured beside a bare Qt Quick window of the same size:
//   time       exec to the first frame the scene graph reports,
//   peak_MiB   the highest resident size up to 5 s after that frame,
//   idle_MiB   the resident size at that point,
//   anon_MiB   its anonymous part (the heaps, stacks and the QML engine's memory),
//   quit_ms    SIGTERM to the end of the program and of its core.
// Targets: first frame within 2x the bare window's, idle within the bare
// window's + 40 MiB, quit within 1 s; the web and JavaScript engines not loaded at all.
// Offscreen always, on the X display too when DISPLAY is set. More samples:
// --benchmark_repetitions=5.
#include "AccountServer.h"
#include "ProgramHome.h"
#include "SampleConfig.h"

#include "account/HiddenText.h"
#include "common/AppPaths.h"
#include "common/AppVersion.h"
#include "common/Json.h"
#include "core/YamlWriter.h"
#include "model/config/Config.h"
#include "profiles/ProfileList.h"
#include "store/Preferences.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace vantorel;
using vantorel::bench::alive;
using vantorel::bench::procFile;
using vantorel::bench::waitUntil;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kProfileCount = 100;
constexpr int kIdleMs = 5000;
// The build's default discovery asks the account service here.
constexpr quint16 kAccountPort = 47800;
const QString kEmail = u"bench@example.com"_s;
const QString kPassword = u"bench-password"_s;

// A "VmRSS:   1234 kB" line of /proc/<pid>/status, in MiB.
double statusMiB(const QString& status, QLatin1StringView field)
{
    for (QStringView line : QStringView(status).split(u'\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(u' ').first().toDouble() / 1024.0;
    return 0;
}

// The running cores the program started.
QList<qint64> coresOf(qint64 pid)
{
    QList<qint64> cores;
    const QString children = procFile(pid, u"task/%1/children"_s.arg(pid));
    for (QStringView child : QStringView(children).split(u' ', Qt::SkipEmptyParts)) {
        const qint64 id = child.toLongLong();
        if (procFile(id, u"comm"_s).startsWith(u"QlxCore"_s) && alive(id))
            cores.append(id);
    }
    return cores;
}

struct Figures {
    double firstFrameMs = 0;
    double peakMiB = 0;
    double idleMiB = 0;
    double anonMiB = 0;
    double coreIdleMiB = 0;
    std::optional<double> quitMs;
    QString error;
};

// The home folder, the account stand-in and the keyring that every run shares.
class PreparedHome {
public:
    static PreparedHome& shared()
    {
        static PreparedHome* home = [] {
            auto* made = new PreparedHome;
            // Torn down with the application, while its event loop objects still work.
            qAddPostRoutine([] { delete shared_instance(); });
            shared_instance() = made;
            made->prepare();
            return made;
        }();
        return *home;
    }

    QString error() const { return m_error; }

    // One start of a program: first frame, memory after the idle time and,
    // for the app, the quit with its session running.
    Figures run(const QString& program, const QString& platform, bool app)
    {
        Figures figures;
        QProcessEnvironment env = m_env;
        env.insert(u"QT_QPA_PLATFORM"_s, platform);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardOutputFile(QProcess::nullDevice());
        QByteArray errors;
        std::optional<qint64> frameAt;
        QElapsedTimer clock;
        QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
            errors += process.readAllStandardError();
            // "Frame rendered" from the basic and software loops, "frame rendered" from the threaded one (xcb).
            if (!frameAt && errors.toLower().contains("frame rendered"))
                frameAt = clock.nsecsElapsed();
        });
        clock.start();
        process.start(program, {});
        const auto stop = [&] {
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished(5000);
            }
        };
        if (!process.waitForStarted(10000)) {
            figures.error = u"%1 did not start"_s.arg(program);
            return figures;
        }
        if (!waitUntil([&] { return frameAt.has_value() || process.state() == QProcess::NotRunning; }, 30000)
            || !frameAt) {
            figures.error = u"no first frame from %1: %2"_s.arg(program, QString::fromUtf8(errors.right(2000)));
            stop();
            return figures;
        }
        figures.firstFrameMs = double(*frameAt) / 1e6;
        const qint64 pid = process.processId();
        waitUntil([] { return false; }, kIdleMs);
        const QString status = procFile(pid, u"status"_s);
        figures.peakMiB = statusMiB(status, "VmHWM:"_L1);
        figures.idleMiB = statusMiB(status, "VmRSS:"_L1);
        figures.anonMiB = statusMiB(status, "RssAnon:"_L1);
        if (!app) {
            stop();
            return figures;
        }
        // Libraries that come with their first user, never with the start.
        const QString maps = procFile(pid, u"maps"_s);
        const std::pair<QString, QString> late[] = {
            { u"libQt6WebEngineCore"_s, u"the web engine"_s }, // the first web page
            { u"libmozjs"_s, u"the JavaScript engine"_s }, // never: scripts run in a program of their own
            { u"libZXing"_s, u"the QR code reader"_s }, // the first picked QR image
            { u"libzip."_s, u"the zip library"_s }, // the first backup or restore
        };
        for (const auto& [library, what] : late) {
            if (maps.contains(library)) {
                figures.error = what + u" was loaded at start"_s;
                stop();
                return figures;
            }
        }
        const QList<qint64> cores = coresOf(pid);
        if (cores.isEmpty()) {
            figures.error = u"no session: the core is not running: "_s + QString::fromUtf8(errors.right(2000));
            stop();
            return figures;
        }
        for (qint64 core : cores)
            figures.coreIdleMiB += statusMiB(procFile(core, u"status"_s), "VmRSS:"_L1);
        QElapsedTimer quitting;
        quitting.start();
        ::kill(pid_t(pid), SIGTERM);
        const auto ended = [&] {
            if (process.state() != QProcess::NotRunning)
                return false;
            for (qint64 core : cores)
                if (alive(core))
                    return false;
            return true;
        };
        if (!waitUntil(ended, 15000)) {
            figures.error = u"the program and its core had not ended 15 s after SIGTERM"_s;
            stop();
            for (qint64 core : cores)
                ::kill(pid_t(core), SIGKILL);
            return figures;
        }
        figures.quitMs = double(quitting.nsecsElapsed()) / 1e6;
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            figures.error = u"the program ended with %1 after SIGTERM: %2"_s.arg(process.exitCode())
                                .arg(QString::fromUtf8(errors.right(2000)));
        return figures;
    }

private:
    static PreparedHome*& shared_instance()
    {
        static PreparedHome* instance = nullptr;
        return instance;
    }

    void prepare()
    {
        if (!m_root.isValid()) {
            m_error = u"no temporary folder"_s;
            return;
        }
        const QString root = m_root.path();
        if (!bench::prepareProgramHome(root, m_env, m_keyring)) {
            m_error = u"no private keyring (dbus-daemon, gnome-keyring: see scripts/setup)"_s;
            return;
        }
        m_env.insert(u"QT_LOGGING_RULES"_s, u"qt.scenegraph.time.renderloop=true"_s);

        const QByteArray codecKey = QByteArray::fromHex(HiddenText::codecKeyText().toLatin1());
        m_server = std::make_unique<standin::AccountServer>(codecKey);
        if (!m_server->listen(kAccountPort)) {
            m_error = u"127.0.0.1:%1 is taken; the account stand-in needs it"_s.arg(kAccountPort);
            return;
        }
        const std::string large = YamlWriter::write(test::sampleConfig(5000, 300, 10000));
        // The account's subscription is the large profile, so the sync at start keeps it.
        m_server->setClashConfig(QString::fromStdString(large));
        m_server->addUser(kEmail, kPassword);
        const std::optional<QString> token = bench::signInAt(m_server->baseUrl(), kEmail, kPassword);
        if (!token) {
            m_error = u"signing in at the account stand-in failed"_s;
            return;
        }

        // Where the program keeps its files on Linux: the XDG data folder.
        const QString home = root + u"/data/"_s + productName();
        const AppPaths paths(home, root + u"/tmp"_s, std::nullopt);
        QDir().mkpath(QFileInfo(paths.profileFilePath(u"1"_s)).path());
        const std::string small = YamlWriter::write(test::sampleConfig(40, 20, 80));
        {
            db::AppDatabase database(paths.databaseFilePath());
            for (int i = 1; i <= kProfileCount; ++i) {
                const bool current = i == kProfileCount;
                Profile profile = newProfileWithId(i, current ? u"wProxy"_s : u"Subscription %1"_s.arg(i),
                    u"https://sub.example.test/link/%1"_s.arg(i));
                profile.order = i;
                database.profilesDao().upsertProfile(profile).waitForFinished();
                QFile file(paths.profileFilePath(QString::number(i)));
                const std::string& text = current ? large : small;
                if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
                    m_error = u"cannot write "_s + file.fileName();
                    return;
                }
            }
        }
        Config config;
        config.currentProfileId = kProfileCount;
        config.appSettingProps.autoRun = true;
        Preferences preferences(QDir(home).filePath(u"preferences.json"_s));
        // The token as an older version left it: the first start moves it into the keyring.
        if (!preferences.setString(prefkeys::config(), json::dump(config.toJson()))
            || !preferences.setString(prefkeys::authToken(), *token)) {
            m_error = u"cannot write the preferences"_s;
            return;
        }

        // One start that is not measured: the first start's own work (the
        // token into the keyring, the data files, the account sync) is done.
        const Figures first = run(QCoreApplication::applicationDirPath() + u"/Vantorel"_s, u"offscreen"_s, true);
        if (!first.error.isEmpty())
            m_error = u"the first start failed: "_s + first.error;
    }

    QTemporaryDir m_root;
    QProcessEnvironment m_env;
    bench::PrivateKeyring m_keyring;
    std::unique_ptr<standin::AccountServer> m_server;
    QString m_error;
};

void runStartup(benchmark::State& state, const QString& program, const QString& platform, bool app)
{
    PreparedHome& home = PreparedHome::shared();
    if (!home.error().isEmpty()) {
        state.SkipWithError(home.error().toStdString().c_str());
        return;
    }
    const QString path = QCoreApplication::applicationDirPath() + u'/' + program;
    double peak = 0, idle = 0, anon = 0, core = 0, quit = 0;
    for (auto _ : state) {
        const Figures figures = home.run(path, platform, app);
        if (!figures.error.isEmpty()) {
            state.SkipWithError(figures.error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(figures.firstFrameMs / 1000.0);
        peak = std::max(peak, figures.peakMiB);
        idle += figures.idleMiB;
        anon += figures.anonMiB;
        core += figures.coreIdleMiB;
        quit = std::max(quit, figures.quitMs.value_or(0));
    }
    const double runs = double(state.iterations());
    state.counters["peak_MiB"] = peak;
    state.counters["idle_MiB"] = idle / runs;
    state.counters["anon_MiB"] = anon / runs;
    if (app) {
        state.counters["core_idle_MiB"] = core / runs;
        state.counters["quit_ms"] = quit;
    }
}

void registerStartups()
{
    QStringList platforms { u"offscreen"_s };
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms.append(u"xcb"_s);
    for (const QString& platform : platforms) {
        for (const auto& [name, program, app] :
            { std::tuple { "BareQuickWindow", u"BareQuickWindow"_s, false }, { "Vantorel", u"Vantorel"_s, true } }) {
            const std::string label = "BM_Startup/" + std::string(name) + "/" + platform.toStdString();
            benchmark::RegisterBenchmark(label.c_str(),
                [program, platform, app](benchmark::State& state) { runStartup(state, program, platform, app); })
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

const bool registered = (registerStartups(), true);

} // namespace
