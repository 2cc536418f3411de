/*
 * Plays the core process for the app over a local socket, with one JSON object per line in both
 * directions. readLines() cuts the incoming bytes into lines, handleLine() applies the behaviour
 * rule for the request, dispatch() runs the method, and answer() sends the reply under the
 * request's id. initClash must succeed first, since it supplies the home folder and key that
 * setupConfig reads the profile with; the proxy and provider methods then work on that profile.
 * Delay tests and country lookups finish later from socket signals, so replies can come in another
 * order than the requests.
 */
#include "StandInCore.h"

#include "core/DataCodec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace vantorel::qlxcore {

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A missing value and one of the wrong type both come out as an empty string, so callers test for
// empty instead of catching exceptions.
QString textOf(const Json& json)
{
    return json.is_string() ? QString::fromStdString(json.get<std::string>()) : QString();
}

// The parameter records travel as JSON text inside the data string.
Json paramsOf(const Json& data)
{
    // Data that is no string counts as "no parameters" and gives an empty object. Text that is not
    // valid JSON gives a discarded value instead of an exception, and is_object() is false for it;
    // callers use that to tell the two apart.
    if (!data.is_string())
        return Json::object();
    return Json::parse(data.get<std::string>(), nullptr, false);
}

// The second field of statm is the resident size in pages, so 2,500 pages of 4,096 bytes give
// 10,240,000. Returns 0 when the file cannot be read.
qint64 residentBytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1)
            return fields[1].toLongLong() * sysconf(_SC_PAGESIZE);
    }
    return 0;
}

QString isoNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

} // namespace

// The traffic object gets two callbacks: one reads the behaviour files afresh at each call, so
// changed feed numbers are seen without a restart, the other sends its events through the same
// socket as the replies.
StandInCore::StandInCore(QString socketPath, QString behaviourFile, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_behaviourFile(std::move(behaviourFile))
    , m_traffic([this] { return readBehaviour().feeds(); }, [this](const char* type, const Json& data) { pushEvent(type, data); })
{
    connect(&m_socket, &QLocalSocket::readyRead, this, &StandInCore::readLines);
    // Without the app there is nothing to do.
    connect(&m_socket, &QLocalSocket::disconnected, qApp, &QCoreApplication::quit);
    connect(&m_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        logLine(u"error"_s, u"socket: "_s + m_socket.errorString());
        QCoreApplication::exit(1);
    });
}

void StandInCore::start()
{
    logLine(u"info"_s, u"connecting to "_s + m_socketPath);
    m_socket.connectToServer(m_socketPath);
}

// Flushed line by line because a piped stdout is buffered: the line written just before
// std::abort() would otherwise be lost.
void StandInCore::logLine(const QString& level, const QString& message)
{
    std::printf("time=\"%s\" level=%s msg=\"%s\"\n", qPrintable(isoNow()), qPrintable(level), qPrintable(message));
    std::fflush(stdout);
}

// The file in the home folder joins once initClash has set that folder. It is read last, so its
// feed numbers replace those of the first file and its rules win over equally specific ones there.
StandInBehaviour StandInCore::readBehaviour() const
{
    QStringList behaviourFiles = {m_behaviourFile};
    if (!m_homeDir.isEmpty())
        behaviourFiles.append(QDir(m_homeDir).filePath(u"qlxcore-behaviour"_s));
    return StandInBehaviour::read(behaviourFiles);
}

// One read may bring half a line or several. Complete lines are taken off the front of the buffer,
// and an unfinished tail stays there until the next call. The byte count covers all that arrives,
// line ends and blank lines included.
void StandInCore::readLines()
{
    const QByteArray bytes = m_socket.readAll();
    m_downTotal += bytes.size();
    m_buffer += bytes;
    qsizetype end;
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        if (!line.trimmed().isEmpty())
            handleLine(line);
    }
}

void StandInCore::writeLine(const QByteArray& line)
{
    // The extra 1 is the line end added below, so both totals count the bytes on the socket.
    m_upTotal += line.size() + 1;
    m_socket.write(line + '\n');
    m_socket.flush();
}

void StandInCore::answer(const QString& method, const QString& id, const Json& data, int code)
{
    const Json reply = {{"method", utf8(method)}, {"data", data}, {"id", utf8(id)}, {"code", code}};
    // Without indentation the dump has no raw line break, which keeps a message to one line. The
    // replace handler puts a substitute character for bytes that are not UTF-8, where the default
    // would throw; file names or error texts can hold such bytes.
    writeLine(QByteArray::fromStdString(reply.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

// Events share the stream with replies. The method "message" and the empty id mark them as
// belonging to no request.
void StandInCore::pushEvent(const char* type, const Json& data)
{
    const Json event = {{"method", "message"}, {"data", {{"type", type}, {"data", data}}}, {"id", ""}, {"code", 0}};
    writeLine(QByteArray::fromStdString(event.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void StandInCore::handleLine(const QByteArray& line)
{
    // Parsing without exceptions gives a discarded value for broken text, which fails the object
    // test below. Such a line is logged and gets no reply, as there may be no id to reply to.
    const Json action = Json::parse(line.toStdString(), nullptr, false);
    if (!action.is_object() || !action.contains("method") || !action["method"].is_string()) {
        logLine(u"warning"_s, u"dropped a line that is not an action"_s);
        return;
    }
    const QString method = textOf(action["method"]);
    const QString id = action.contains("id") ? textOf(action["id"]) : QString();
    const Json data = action.value("data", Json());

    // Looked up before any work is done, so a rule also covers methods that dispatch() does not
    // know. Data that is not a string is matched as empty text, which fits no rule with a data
    // word.
    const auto rule = readBehaviour().ruleFor(method, textOf(data));

    logLine(u"info"_s, u"request "_s + method);
    switch (rule.kind) {
    case StandInBehaviour::Kind::silent:
        return;
    case StandInBehaviour::Kind::crash:
        logLine(u"error"_s, u"crash on "_s + method);
        std::abort();
    case StandInBehaviour::Kind::slow:
        // The lambda holds copies because the parsed line is gone when the timer fires. Later
        // requests are not held back meanwhile and may be answered first. With "this" as context
        // the call is dropped if the object is destroyed.
        QTimer::singleShot(rule.delayMs, this, [this, method, id, data] { dispatch(method, id, data); });
        return;
    case StandInBehaviour::Kind::badUtf8: {
        // dump() throws on bytes that are not UTF-8, so a placeholder goes through it and is
        // exchanged in the finished text. The bytes 0xff and 0xfe occur in no valid UTF-8.
        const Json reply = {{"method", utf8(method)}, {"data", "@@"}, {"id", utf8(id)}, {"code", 0}};
        QByteArray bytes = QByteArray::fromStdString(reply.dump());
        bytes.replace("@@", "bad \xff\xfe bytes");
        writeLine(bytes);
        return;
    }
    case StandInBehaviour::Kind::garbage:
        answer(method, id, "{ not json");
        return;
    case StandInBehaviour::Kind::fail:
        // The code stays 0: the failure lies in the data text, as with methods that answer an
        // empty text for success.
        answer(method, id, "stand-in told to fail " + utf8(method));
        return;
    case StandInBehaviour::Kind::normal:
        break;
    }
    dispatch(method, id, data);
}

void StandInCore::dispatch(const QString& method, const QString& id, const Json& data)
{
    // Sent before the method runs, so the log event comes ahead of the reply. stopLog is left out,
    // and the startLog that turns logging on is not reported, since the flag is still off here.
    if (m_logging && method != u"stopLog"_s)
        pushEvent("log", {{"LogLevel", "info"}, {"Payload", utf8(u"[qlxcore] "_s + method)}, {"dateTime", ""}});

    if (method == u"initClash"_s) {
        const QString error = initClash(data);
        if (!error.isEmpty())
            logLine(u"error"_s, error);
        // The home folder may have just become known, and with it a second behaviour file, so the
        // traffic is brought up to date before the reply.
        m_traffic.refresh();
        // The app gets true or false; the reason for a failure goes to the log line above.
        answer(method, id, error.isEmpty());
    } else if (method == u"getIsInit"_s) {
        answer(method, id, m_initialised);
    } else if (method == u"setupConfig"_s) {
        answer(method, id, utf8(setupConfig(data)));
    } else if (method == u"getConfig"_s) {
        int code = 0;
        const Json config = getConfig(textOf(data), code);
        answer(method, id, config, code);
    } else if (method == u"validateConfig"_s) {
        answer(method, id, utf8(validateConfig(textOf(data))));
    } else if (method == u"updateConfig"_s) {
        // Checks the form of the parameters and applies nothing. A request without a data string
        // passes, since paramsOf() gives an empty object for it.
        answer(method, id, paramsOf(data).is_object() ? "" : "invalid update parameters");
    } else if (method == u"getProxies"_s) {
        answer(method, id, m_profile ? m_profile->proxiesJson() : Json{{"proxies", Json::object()}, {"all", Json::array()}});
    } else if (method == u"changeProxy"_s) {
        const Json params = paramsOf(data);
        if (!m_profile || !params.is_object())
            answer(method, id, "no configuration");
        else
            answer(method, id, utf8(m_profile->select(textOf(params.value("group-name", Json())),
                                                      textOf(params.value("proxy-name", Json())))));
    } else if (method == u"getTraffic"_s) {
        // Reports the bytes since the previous getTraffic: with a total of 1,500 and a mark of
        // 1,000 it answers 500. The marks move before the reply is written, so the reply's own
        // bytes fall into the next interval.
        const Json traffic = {{"up", m_upTotal - m_upMark}, {"down", m_downTotal - m_downMark}};
        m_upMark = m_upTotal;
        m_downMark = m_downTotal;
        answer(method, id, traffic.dump());
    } else if (method == u"getTotalTraffic"_s) {
        answer(method, id, Json{{"up", m_upTotal}, {"down", m_downTotal}}.dump());
    } else if (method == u"resetTraffic"_s) {
        // The marks must go to zero with the totals, or the next difference would be negative. The
        // reply below is the first thing counted afresh.
        m_upTotal = m_downTotal = m_upMark = m_downMark = 0;
        answer(method, id, true);
    } else if (method == u"asyncTestDelay"_s) {
        testDelay(id, data);
    } else if (method == u"getConnections"_s) {
        // Works on a copy, so the made-up connections are listed beside those of running delay
        // tests without entering m_connections.
        Json all = m_connections;
        for (auto& connection : m_traffic.connectionsJson())
            all.push_back(std::move(connection));
        answer(method, id, Json{{"downloadTotal", m_downTotal}, {"uploadTotal", m_upTotal},
                                {"connections", all}}.dump(-1, ' ', false, Json::error_handler_t::replace));
    } else if (method == u"closeConnections"_s || method == u"resetConnections"_s) {
        // This clears the records of running delay tests, not their sockets. Such a test still
        // finishes and answers; it just finds no record to remove.
        m_connections = Json::array();
        m_traffic.closeAll();
        answer(method, id, true);
    } else if (method == u"closeConnection"_s) {
        // The id may belong to either list, so both are asked. An unknown id changes nothing in
        // m_connections and is still answered with true.
        m_traffic.close(textOf(data));
        const std::string target = utf8(textOf(data));
        Json kept = Json::array();
        for (const auto& connection : m_connections)
            if (connection.value("id", std::string()) != target)
                kept.push_back(connection);
        m_connections = kept;
        answer(method, id, true);
    } else if (method == u"getExternalProviders"_s) {
        Json list = Json::array();
        if (m_profile)
            for (const auto& provider : m_profile->providers())
                list.push_back(providerJson(provider));
        answer(method, id, list.dump());
    } else if (method == u"getExternalProvider"_s) {
        const auto provider = m_profile ? m_profile->provider(textOf(data)) : std::nullopt;
        // An unknown provider is answered with an empty text and code 0.
        answer(method, id, provider ? providerJson(*provider).dump() : std::string());
    } else if (method == u"updateExternalProvider"_s) {
        // Only tests that the profile knows the provider; its file is not loaded again here.
        const bool known = m_profile && m_profile->provider(textOf(data));
        answer(method, id, known ? "" : "provider not found");
    } else if (method == u"sideLoadExternalProvider"_s) {
        answer(method, id, utf8(sideLoadProvider(paramsOf(data))));
    } else if (method == u"updateGeoData"_s) {
        answer(method, id, utf8(updateGeoData(paramsOf(data))));
    } else if (method == u"deleteFile"_s) {
        answer(method, id, utf8(deleteFile(textOf(data))));
    } else if (method == u"startLog"_s || method == u"stopLog"_s) {
        m_logging = method == u"startLog"_s;
        m_traffic.setLogging(m_logging);
        answer(method, id, true);
    } else if (method == u"startListener"_s || method == u"stopListener"_s) {
        m_listening = method == u"startListener"_s;
        m_traffic.setListening(m_listening);
        answer(method, id, true);
    } else if (method == u"getProxyExitCountry"_s) {
        lookUpExitCountry(id, paramsOf(data));
    } else if (method == u"getMemory"_s) {
        answer(method, id, std::to_string(residentBytes()));
    } else if (method == u"forceGc"_s) {
        answer(method, id, true);
    } else if (method == u"crash"_s) {
        logLine(u"error"_s, u"crash requested"_s);
        std::abort();
    } else {
        // Unknown methods still get a reply, so the caller is not left waiting.
        answer(method, id, utf8(u"unsupported method "_s + method), -1);
    }
}

// Returns an error text, or an empty string on success. The members are set after the last check,
// so a failed call leaves an earlier folder and key in use.
QString StandInCore::initClash(const Json& data)
{
    const Json params = paramsOf(data);
    if (!params.is_object())
        return u"initClash: parameters are not a JSON object"_s;
    const QString home = textOf(params.value("home-dir", Json()));
    const auto key = DataCodec::keyFromHex(textOf(params.value("key", Json())));
    if (home.isEmpty() || !QFileInfo(home).isDir())
        return u"initClash: no home folder"_s;
    if (!key)
        return u"initClash: the key is not 64 hexadecimal digits"_s;
    m_homeDir = home;
    m_key = *key;
    m_initialised = true;
    return {};
}

// Throws when the file cannot be opened, so callers keep it inside a try block and turn the
// exception into their reply.
QByteArray StandInCore::readConfigFile(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + path.toStdString() + ": " + file.errorString().toStdString());
    return DataCodec::decodeWithKey(file.readAll(), m_key);
}

// Builds the new profile in a local variable and moves it in at the end. If reading or parsing
// throws, the previous profile and its provider counts stay in force.
QString StandInCore::setupConfig(const Json& data)
{
    if (!m_initialised)
        return u"core is not initialised"_s;
    const Json params = paramsOf(data);
    try {
        StandInProfile profile = StandInProfile::fromYaml(readConfigFile(QDir(m_homeDir).filePath(u"config.yaml"_s)));
        // The saved choices are applied before the profile is taken over. The text select()
        // returns is not looked at here, so it does not change the result of the setup.
        if (params.is_object() && params.contains("selected-map") && params["selected-map"].is_object())
            for (auto it = params["selected-map"].begin(); it != params["selected-map"].end(); ++it)
                profile.select(QString::fromStdString(it.key()), textOf(it.value()));
        m_profile = std::move(profile);
        // The counts were side-loaded for providers of the old profile; providerJson() shows 0 for
        // them from now on.
        m_providerCounts.clear();
        return {};
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

// Returns the file as JSON with code 0, or the error text with code -1. It reads the file for the
// caller and leaves the active profile alone.
Json StandInCore::getConfig(const QString& path, int& code)
{
    try {
        const YAML::Node root = YAML::Load(readConfigFile(path).toStdString());
        if (!root.IsMap())
            throw std::runtime_error("the configuration is not a mapping");
        code = 0;
        return StandInProfile::yamlToJson(root);
    } catch (const std::exception& error) {
        code = -1;
        return error.what();
    }
}

QString StandInCore::validateConfig(const QString& path)
{
    try {
        // Parsed for its exceptions alone; the result is dropped and the active profile is not
        // touched.
        StandInProfile::fromYaml(readConfigFile(path));
        return {};
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

QString StandInCore::updateGeoData(const Json& params)
{
    const QString type = params.is_object() ? textOf(params.value("geo-type", Json())) : QString();
    const QString name = params.is_object() ? textOf(params.value("geo-name", Json())) : QString();
    // A plain file name in the home folder, as the core downloads it.
    if (type.isEmpty() || name.isEmpty() || name.contains(u'/') || name.startsWith(u'.') || m_homeDir.isEmpty())
        return u"invalid geodata parameters"_s;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves an existing file as it was.
    QSaveFile file(QDir(m_homeDir).filePath(name));
    const QByteArray line = (u"stand-in "_s + type + u" data "_s + isoNow() + u'\n').toUtf8();
    QByteArray bytes;
    // Repeats whole lines until at least 4,096 bytes are there: a line of 50 bytes is written 82
    // times, giving 4,100. The time in the line makes the content differ between updates.
    while (bytes.size() < 4096)
        bytes += line;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return u"cannot write "_s + name;
    return QString();
}

QString StandInCore::deleteFile(const QString& path)
{
    // Only the core's own files: nothing outside its home folder.
    const QString home = QDir(m_homeDir).canonicalPath();
    // The canonical path has links and ".." resolved, so a link in the home folder that leads
    // outside is judged by its target. It is empty for a file that does not exist, which is
    // refused below.
    const QString target = QFileInfo(path).canonicalFilePath();
    // The added slash keeps sibling folders out: with the home "/a/core", the file "/a/core2/x"
    // does not match.
    if (home.isEmpty() || target.isEmpty() || !target.startsWith(home + u'/'))
        return u"not a file of the core: "_s + path;
    return QFile::remove(target) ? QString() : u"cannot delete "_s + path;
}

// The count is 0 until sideLoadProvider() has stored one, and the update time is the moment of the
// request.
Json StandInCore::providerJson(const StandInProfile::Provider& provider) const
{
    return {{"name", utf8(provider.name)},       {"type", utf8(provider.kind)},
            {"path", utf8(provider.path)},       {"count", m_providerCounts.value(provider.name, 0)},
            {"vehicle-type", utf8(provider.vehicle)}, {"update-at", utf8(isoNow())}};
}

QString StandInCore::sideLoadProvider(const Json& params)
{
    const QString name = params.is_object() ? textOf(params.value("providerName", Json())) : QString();
    const auto provider = m_profile ? m_profile->provider(name) : std::nullopt;
    if (!provider)
        return u"provider not found"_s;
    // What a core checks of a provider file: a mapping with its list of entries.
    const std::string key = provider->kind == u"Proxy"_s ? "proxies" : "payload";
    try {
        const YAML::Node root = YAML::Load(textOf(params.value("data", Json())).toStdString());
        if (!root.IsMap() || !root[key] || !root[key].IsSequence())
            return u"invalid provider content: no "_s + QString::fromStdString(key) + u" list"_s;
        // Just the number of entries is kept, for providerJson() to report. On an error above, the
        // previous count stays.
        m_providerCounts.insert(name, qint64(root[key].size()));
        return {};
    } catch (const std::exception& error) {
        return u"invalid provider content: "_s + QString::fromUtf8(error.what());
    }
}

void StandInCore::lookUpExitCountry(const QString& id, const Json& params)
{
    const QString name = params.is_object() ? textOf(params.value("proxy-name", Json())) : QString();
    const int timeout = params.is_object() ? params.value("timeout", 5000) : 5000;
    const auto proxy = m_profile ? m_profile->resolve(name) : std::nullopt;
    // Without a server and port there is nothing to connect to, so the reply is an empty country
    // at once.
    if (!proxy || proxy->server.isEmpty() || proxy->port <= 0) {
        answer(u"getProxyExitCountry"_s, id, "");
        return;
    }
    // Asks a lookup service through the proxy, speaking to the proxy's server
    // as to an HTTP proxy; the answer's "countryCode" is the exit country.
    auto* socket = new QTcpSocket(this);
    auto* timer = new QTimer(socket);
    // Shared pointers, because the lambdas below outlive this call and must see the same buffer
    // and flag.
    auto received = std::make_shared<QByteArray>();
    auto done = std::make_shared<bool>(false);
    const auto settle = [this, socket, id, received, done] {
        // The end of the connection, an error and the timeout all lead here, and abort() below can
        // itself emit disconnected. The flag lets the first one answer and makes the rest do
        // nothing, so a request gets one reply.
        if (*done)
            return;
        *done = true;
        *received += socket->readAll();
        const qsizetype bodyAt = received->indexOf("\r\n\r\n");
        // The body starts 4 characters after the header's end, past the blank line. A reply cut
        // short or not JSON leaves the country empty.
        const Json body = bodyAt < 0 ? Json() : Json::parse(received->mid(bodyAt + 4).toStdString(), nullptr, false);
        const QString country = body.is_object() ? textOf(body.value("countryCode", Json())) : QString();
        answer(u"getProxyExitCountry"_s, id, utf8(country));
        socket->abort();
        // Deleted later, as this may run inside one of the socket's own signals. The timer is its
        // child and goes with it.
        socket->deleteLater();
    };
    connect(socket, &QTcpSocket::connected, this, [socket] {
        // The full address in the request line is the form an HTTP proxy expects. "Connection:
        // close" asks for the connection to end after the reply, and that end triggers the
        // evaluation.
        socket->write("GET http://exit-country.lookup/json HTTP/1.1\r\nHost: exit-country.lookup\r\n"
                      "Connection: close\r\n\r\n");
    });
    connect(socket, &QTcpSocket::readyRead, this, [socket, received] { *received += socket->readAll(); });
    connect(socket, &QTcpSocket::disconnected, this, settle);
    connect(socket, &QTcpSocket::errorOccurred, this, [settle](QAbstractSocket::SocketError) { settle(); });
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, settle);
    timer->start(timeout);
    socket->connectToHost(proxy->server, quint16(proxy->port));
}

// Measures how long a TCP connection to the proxy's server takes, in milliseconds. The test
// address is not fetched; it is handed back in the result.
void StandInCore::testDelay(const QString& id, const Json& data)
{
    const Json params = paramsOf(data);
    const QString name = textOf(params.value("proxy-name", Json()));
    const QString url = textOf(params.value("test-url", Json()));
    const int timeout = params.value("timeout", 5000);
    // Each result goes out twice, first as a delay event and then as the reply to the request. A
    // value of -1 means that no connection was made.
    const auto finish = [this, id, name, url](int value) {
        const Json delay = {{"name", utf8(name)}, {"url", utf8(url)}, {"value", value}};
        pushEvent("delay", delay);
        answer(u"asyncTestDelay"_s, id, delay.dump());
    };

    const auto proxy = m_profile ? m_profile->resolve(name) : std::nullopt;
    // Built-in outbounds have no server of the configuration to measure.
    if (!proxy || proxy->server.isEmpty() || proxy->port <= 0) {
        finish(-1);
        return;
    }

    const QString connectionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Json tracker = {
        {"id", utf8(connectionId)}, {"upload", 0}, {"download", 0}, {"start", utf8(isoNow())},
        {"metadata", {{"network", "tcp"}, {"type", "Inner"}, {"sourceIP", ""}, {"destinationIP", ""},
                      {"sourcePort", ""}, {"destinationPort", std::to_string(proxy->port)},
                      {"host", utf8(proxy->server)}, {"dnsMode", "normal"}, {"process", "QlxCore"},
                      {"processPath", ""}, {"remoteDestination", utf8(proxy->server)}}},
        {"chains", {utf8(proxy->name)}}, {"rule", "Match"}, {"rulePayload", ""}};
    // Listed for as long as the test runs, so getConnections shows it; settle() removes it by its
    // id.
    m_connections.push_back(tracker);
    pushEvent("request", tracker);

    auto* socket = new QTcpSocket(this);
    auto* timer = new QTimer(socket);
    auto clock = std::make_shared<QElapsedTimer>();
    auto done = std::make_shared<bool>(false);
    // Connection, error and timeout compete, and the first one sets the result. The flag is raised
    // before the socket is aborted, so signals from abort() cannot answer again.
    const auto settle = [this, socket, finish, done, connectionId](int value) {
        if (*done)
            return;
        *done = true;
        // Erased in place: copying the list per settled test made a 1,000-proxy test quadratic.
        const std::string key = utf8(connectionId);
        const auto found = std::find_if(m_connections.begin(), m_connections.end(),
            [&key](const Json& connection) { return connection.value("id", std::string()) == key; });
        // The record may be gone already if the app closed its connections during the test.
        if (found != m_connections.end())
            m_connections.erase(found);
        finish(value);
        socket->abort();
        socket->deleteLater();
    };
    // A local server can accept in under a millisecond, which elapsed() gives as 0; it is raised
    // to 1 so that a success is a positive number.
    connect(socket, &QTcpSocket::connected, this, [clock, settle] { settle(std::max<int>(1, int(clock->elapsed()))); });
    connect(socket, &QTcpSocket::errorOccurred, this, [settle](QAbstractSocket::SocketError) { settle(-1); });
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [settle] { settle(-1); });
    // Clock and timer start before the connection attempt, so the time for a host name lookup
    // counts in the result and against the timeout.
    clock->start();
    timer->start(timeout);
    socket->connectToHost(proxy->server, quint16(proxy->port));
}

} // namespace vantorel::qlxcore
