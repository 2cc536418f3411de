// A window at rest, as users leave it: the program signed in, offline (no
// account service answers, none is started), on each page of the bar, on the dashboard
// and, signed out, on the sign-in page; beside a bare Qt Quick window of the
// same size and the breathing floor, one with only the Home page's three
// circles breathing. Each runs as a child process (the probe of RestProbe.h
// in it); once the page has settled (12 s: the public IP check's time-out
// is 10 s), over 5 s:
//   frames     frames drawn,
//   cpu_s      CPU time of the process, all its threads,
//   x_floor    (Home) cpu_s over the breathing floor's.
// Targets: no frame where the page animates nothing; Home within 1.5x the
// breathing floor. Offscreen always, on the X display too when DISPLAY is
// set. The animations running when the count starts are listed with
// VT_BENCH_TRACE=1; VT_REST_STDERR=<path> keeps each child's standard error
// (with QSG_RENDERER_DEBUG=render: what each frame draws). Nothing may
// listen on 127.0.0.1:47800, where the build's discovery asks (flock
// /tmp/vantorel-47800.lock).
#include "ProgramHome.h"

#include "common/AppVersion.h"
#include "common/Json.h"
#include "model/config/Config.h"
#include "store/Preferences.h"
#include "store/StoredConfigLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSettleMs = 12000;
constexpr int kRestMs = 5000;
constexpr double kBreathingBudget = 1.5;

struct Rest {
    int frames = 0;
    double cpuMs = 0;
    QString error;
};

// Starts the child, reads its probe's figures, then ends it.
Rest measure(const QString& program, const QStringList& arguments, QProcessEnvironment env, const QString& platform,
    const QString& page, int settleMs)
{
    Rest rest;
    env.insert(u"QT_QPA_PLATFORM"_s, platform);
    env.insert(u"VT_REST_PAGE"_s, page);
    env.insert(u"VT_REST_SETTLE_MS"_s, QString::number(settleMs));
    env.insert(u"VT_REST_MS"_s, QString::number(kRestMs));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(qEnvironmentVariableIsEmpty("VT_REST_STDERR") ? QProcess::nullDevice()
                                                                               : qEnvironmentVariable("VT_REST_STDERR") + u'.' + page + u'.' + platform);
    QByteArray output;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] { output += process.readAllStandardOutput(); });
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        rest.error = program + u" did not start"_s;
        return rest;
    }
    const QRegularExpression figures(u"^rest frames=(\\d+) cpu_ms=([0-9.]+)$"_s, QRegularExpression::MultilineOption);
    const bool done = bench::waitUntil([&] { return figures.match(QString::fromUtf8(output)).hasMatch()
                                                || process.state() == QProcess::NotRunning; },
        settleMs + kRestMs + 40000);
    const QRegularExpressionMatch match = figures.match(QString::fromUtf8(output));
    if (!done || !match.hasMatch()) {
        rest.error = u"no figures from %1 (page \"%2\"): %3"_s.arg(program, page, QString::fromUtf8(output.right(1000)));
    } else {
        rest.frames = match.captured(1).toInt();
        rest.cpuMs = match.captured(2).toDouble();
        if (qEnvironmentVariableIntValue("VT_BENCH_TRACE") == 1)
            for (const QString& line : QString::fromUtf8(output).split(u'\n'))
                if (line.startsWith(u"rest running "_s))
                    std::fprintf(stderr, "%s (%s): %s\n", qPrintable(page), qPrintable(platform), qPrintable(line.mid(13)));
    }
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(15000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    return rest;
}

// A home folder with its own keyring, signed in or not.
class ProgramHome {
public:
    bool prepare(const std::optional<QString>& token, QString& error)
    {
        if (!m_root.isValid() || !bench::prepareProgramHome(m_root.path(), m_env, m_keyring)) {
            error = u"no home with a private keyring (dbus-daemon, gnome-keyring: see scripts/setup)"_s;
            return false;
        }
        const QString home = m_root.path() + u"/data/"_s + productName();
        QDir().mkpath(home);
        Preferences preferences(QDir(home).filePath(u"preferences.json"_s));
        // The token as an older version left it: the first start moves it into the keyring.
        if (!preferences.setString(prefkeys::config(), json::dump(Config().toJson()))
            || (token && !preferences.setString(prefkeys::authToken(), *token))) {
            error = u"cannot write the preferences"_s;
            return false;
        }
        return true;
    }
    const QProcessEnvironment& env() const { return m_env; }

private:
    QTemporaryDir m_root;
    QProcessEnvironment m_env;
    bench::PrivateKeyring m_keyring;
};

class Homes {
public:
    static Homes& shared()
    {
        static Homes* homes = [] {
            auto* made = new Homes;
            // Torn down with the application, so that the keyrings' buses end.
            qAddPostRoutine([] { delete instance(); });
            instance() = made;
            made->prepare();
            return made;
        }();
        return *homes;
    }
    QString error() const { return m_error; }
    const ProgramHome& signedIn() const { return m_signedIn; }
    const ProgramHome& signedOut() const { return m_signedOut; }
    QHash<QString, double> floorCpuMs;

private:
    static Homes*& instance()
    {
        static Homes* made = nullptr;
        return made;
    }
    void prepare()
    {
        // A session token as the sign-in leaves it; no service ever answers.
        if (m_signedIn.prepare(QStringLiteral("rest-session-token"), m_error))
            m_signedOut.prepare(std::nullopt, m_error);
    }

    ProgramHome m_signedIn;
    ProgramHome m_signedOut;
    QString m_error;
};

enum class Target { noFrame, breathing, floor, none };

void runRest(benchmark::State& state, const std::string& label, const QString& program, const QString& argument, const QString& page,
    const QString& platform, Target target)
{
    Homes& homes = Homes::shared();
    if (!homes.error().isEmpty()) {
        state.SkipWithError(homes.error().toStdString().c_str());
        return;
    }
    const ProgramHome& home = page == u"signin"_s ? homes.signedOut() : homes.signedIn();
    const QString path = QCoreApplication::applicationDirPath() + u'/' + program;
    Rest rest;
    for (auto _ : state) {
        rest = measure(path, argument.isEmpty() ? QStringList() : QStringList { argument }, home.env(), platform, page,
            page.isEmpty() ? 2000 : kSettleMs);
        state.SetIterationTime(rest.cpuMs / 1000.0);
    }
    if (!rest.error.isEmpty()) {
        state.SkipWithError(rest.error.toStdString().c_str());
        return;
    }
    state.counters["frames"] = rest.frames;
    state.counters["cpu_s"] = rest.cpuMs / 1000.0;
    std::fprintf(stderr, "%s: %d frames, %.3f s CPU\n", label.c_str(), rest.frames, rest.cpuMs / 1000.0);
    if (target == Target::floor)
        homes.floorCpuMs.insert(platform, rest.cpuMs);
    if (target == Target::noFrame && rest.frames > 0)
        state.SkipWithError(u"%1 frames drawn at rest"_s.arg(rest.frames).toStdString().c_str());
    if (target == Target::breathing && homes.floorCpuMs.contains(platform)) {
        const double ratio = rest.cpuMs / std::max(1.0, homes.floorCpuMs.value(platform));
        state.counters["x_floor"] = ratio;
        if (ratio > kBreathingBudget)
            state.SkipWithError(u"the breathing costs %1x the floor's"_s.arg(ratio, 0, 'f', 2).toStdString().c_str());
    }
}

void registerRests()
{
    QStringList platforms { u"offscreen"_s };
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms.append(u"xcb"_s);
    struct Run {
        const char* name;
        QString program;
        QString argument;
        QString page;
        Target target;
    };
    const Run runs[] = {
        { "BareWindow", u"BareQuickWindow"_s, {}, {}, Target::noFrame },
        { "BreathingFloor", u"BareQuickWindow"_s, u"breathing"_s, {}, Target::floor },
        { "SignIn", u"VantorelAtRest"_s, {}, u"signin"_s, Target::noFrame },
        { "Home", u"VantorelAtRest"_s, {}, u"panel"_s, Target::breathing },
        { "Account", u"VantorelAtRest"_s, {}, u"account"_s, Target::noFrame },
        { "More", u"VantorelAtRest"_s, {}, u"more"_s, Target::noFrame },
        { "Dashboard", u"VantorelAtRest"_s, {}, u"dashboard"_s, Target::noFrame },
    };
    for (const QString& platform : platforms) {
        for (const Run& run : runs) {
            const std::string label = "BM_Rest/" + std::string(run.name) + "/" + platform.toStdString();
            benchmark::RegisterBenchmark(label.c_str(), [label, run, platform](benchmark::State& state) {
                runRest(state, label, run.program, run.argument, run.page, platform, run.target);
            })->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        }
    }
}

const bool registered = (registerRests(), true);

} // namespace
