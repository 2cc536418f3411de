/*
 * Turns typed calls into requests on the core connection and the replies back into typed values.
 * Parameters are encoded as JSON and sent through call(), which adds the method's time limit and
 * puts the caller's fallback in place of a missing reply; text() and truth() fix the type and the
 * fallback for strings and booleans. Methods that need the missing reply itself, or the raw one,
 * ask the connection directly. The limits table is settled in the constructor and only read
 * afterwards; the connection is held by reference and must outlive this object.
 */
#include "core/CoreService.h"

#include "common/BackgroundTask.h"

#include <QCoroFuture>
#include <QtConcurrent>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel {

namespace {

// A parameter record travels as its JSON text inside the data string.
template <class P> Json paramsText(const P& params)
{
    // Encoded twice on purpose: a record {"a":1} becomes the JSON string "{\"a\":1}", not a nested
    // object.
    return Json(json::toStdString(json::dump(params.toJson())));
}

Json textData(const QString& text)
{
    return Json(json::toStdString(text));
}

QString noResponse(ActionMethod method)
{
    // Serves as a fallback value, so that a missing reply reads as an error and not as the empty
    // text that text() would give.
    return u"[E-CORE-05] core no response: "_s + enumWireName(method);
}

Json parseReply(const QString& text)
{
    return json::parse(text.toUtf8());
}

} // namespace

CoreService::Limits CoreService::defaultLimits()
{
    // The 6 s and 8 s limits go with the timeout of 5000 that asyncTestDelay and
    // getProxyExitCountry put in their requests: taken as milliseconds, it runs out 1 s and 3 s
    // before the limit here. Raise them together.
    return {
        {ActionMethod::initClash, 10s},     {ActionMethod::getIsInit, 10s},     {ActionMethod::getConfig, 10s},
        {ActionMethod::validateConfig, 10s}, {ActionMethod::setupConfig, 30s},  {ActionMethod::asyncTestDelay, 6s},
        {ActionMethod::getProxyExitCountry, 8s},
    };
}

CoreService::CoreService(CoreConnection& connection, Limits limits)
    : m_connection(connection)
    , m_limits(defaultLimits())
{
    // Laid over the defaults entry by entry: passing only getConfig = 50 ms leaves setupConfig at
    // 30 s.
    for (auto it = limits.cbegin(); it != limits.cend(); ++it)
        m_limits.insert(it.key(), it.value());
}

std::optional<std::chrono::milliseconds> CoreService::limitFor(ActionMethod method) const
{
    if (const auto it = m_limits.constFind(method); it != m_limits.cend())
        return *it;
    // No entry means that the connection applies its own default, not that the wait is unlimited.
    return std::nullopt;
}

// The fallback is used only when the connection yields no value; a reply of false or an empty
// string is a value and is returned as it came.
template <class T> QCoro::Task<T> CoreService::call(ActionMethod method, Json data, T fallback)
{
    std::optional<T> value = co_await m_connection.invokeCore<T>(method, std::move(data), limitFor(method));
    // Moved: a reply of megabytes (a profile's whole configuration) copied on
    // this thread held the window up.
    T result = value ? std::move(*value) : std::move(fallback);
    co_return result;
}

// An empty result is ambiguous: the core answered with an empty text, or it did not answer.
// Callers that must tell these apart cannot use this helper.
QCoro::Task<QString> CoreService::text(ActionMethod method, Json data)
{
    QString result = co_await call<QString>(method, std::move(data), QString());
    co_return result;
}

// False likewise covers both a core that said no and one that did not answer.
QCoro::Task<bool> CoreService::truth(ActionMethod method, Json data)
{
    const bool result = co_await call<bool>(method, std::move(data), false);
    co_return result;
}

QCoro::Task<bool> CoreService::initClash(InitParams params)
{
    // Not a coroutine: the record is encoded here and the text is passed on by value, so the
    // returned task does not refer to params. The other one-line forwards work the same way.
    return truth(ActionMethod::initClash, paramsText(params));
}

QCoro::Task<bool> CoreService::getIsInit()
{
    return truth(ActionMethod::getIsInit);
}

QCoro::Task<bool> CoreService::startListener()
{
    return truth(ActionMethod::startListener);
}

QCoro::Task<bool> CoreService::stopListener()
{
    return truth(ActionMethod::stopListener);
}

// The hook runs even if the core then gives no answer. If it throws, the task fails before
// anything is sent.
QCoro::Task<QString> CoreService::setupConfig(SetupParams params, std::function<void()> onStarted)
{
    // Before the request is written: the caller may act on the core's work starting.
    if (onStarted)
        onStarted();
    QString result
        = co_await call<QString>(ActionMethod::setupConfig, paramsText(params), noResponse(ActionMethod::setupConfig));
    co_return result;
}

QCoro::Task<Result<AnyValue>> CoreService::getConfig(QString path)
{
    // A missing answer comes back as an error Result, so the caller handles it as a value and
    // needs no separate check.
    Result<AnyValue> result = co_await call<Result<AnyValue>>(
        ActionMethod::getConfig, textData(path), Result<AnyValue>::error(noResponse(ActionMethod::getConfig)));
    co_return result;
}

QCoro::Task<QString> CoreService::validateConfig(QString path)
{
    return text(ActionMethod::validateConfig, textData(path));
}

QCoro::Task<QString> CoreService::updateConfig(UpdateParams params)
{
    return text(ActionMethod::updateConfig, paramsText(params));
}

QCoro::Task<ProxiesData> CoreService::getProxies()
{
    // This reply is taken as JSON directly, not as text with JSON inside, so it does not go
    // through parseReply(). Without an answer the caller gets a default-built ProxiesData.
    QCoro::Task<std::optional<Json>> asking
        = m_connection.invokeCore<Json>(ActionMethod::getProxies, Json(), limitFor(ActionMethod::getProxies));
    const std::optional<Json> reply = co_await asking;
    ProxiesData data;
    if (reply)
        data = ProxiesData::fromJson(*reply);
    co_return data;
}

QCoro::Task<QString> CoreService::changeProxy(ChangeProxyParams params)
{
    return text(ActionMethod::changeProxy, paramsText(params));
}

QCoro::Task<Traffic> CoreService::traffic(ActionMethod method, bool onlyStatisticsProxy)
{
    // The flag travels as a JSON boolean while the answer is JSON text. An empty answer must skip
    // the parser, and leaves the default Traffic.
    const QString reply = co_await text(method, Json(onlyStatisticsProxy));
    Traffic traffic;
    if (!reply.isEmpty())
        traffic = Traffic::fromJson(parseReply(reply));
    co_return traffic;
}

QCoro::Task<Traffic> CoreService::getTraffic(bool onlyStatisticsProxy)
{
    return traffic(ActionMethod::getTraffic, onlyStatisticsProxy);
}

QCoro::Task<Traffic> CoreService::getTotalTraffic(bool onlyStatisticsProxy)
{
    return traffic(ActionMethod::getTotalTraffic, onlyStatisticsProxy);
}

void CoreService::resetTraffic()
{
    // Nothing is awaited, so the caller does not learn whether the core carried it out.
    m_connection.sendAndForget(ActionMethod::resetTraffic);
}

QCoro::Task<Delay> CoreService::asyncTestDelay(QString proxyName, QString testUrl)
{
    Json params = Json::object();
    params["proxy-name"] = json::toStdString(proxyName);
    params["timeout"] = 5000;
    params["test-url"] = json::toStdString(testUrl);
    const QString reply = co_await text(ActionMethod::asyncTestDelay, Json(params.dump()));
    // Stands when no answer comes: the asked name and URL with a delay of -1. An answer replaces
    // the whole record, name and URL included.
    Delay delay {proxyName, testUrl, qint64(-1)};
    if (!reply.isEmpty())
        delay = Delay::fromJson(parseReply(reply));
    co_return delay;
}

QCoro::Task<std::optional<QList<TrackerInfo>>> CoreService::getConnections()
{
    const std::optional<std::chrono::milliseconds> limit = limitFor(ActionMethod::getConnections);
    // Asks for the undecoded reply, because call() would hand back a value already converted to
    // its type.
    QCoro::Task<std::optional<ActionResult>> asking = m_connection.invokeReply(ActionMethod::getConnections, {}, limit);
    std::optional<ActionResult> reply = co_await asking;
    // No answer is no list, not an empty one: the page keeps what it shows.
    if (!reply)
        co_return std::nullopt;
    // Thousands of connections a second: the reply's text and the records are
    // decoded off the event loop; a reply that is not text fails as it would here.
    QFuture<std::optional<QList<TrackerInfo>>> decoding = runInBackground([reply = std::move(*reply)] {
        // Runs on a worker thread. The lambda owns the moved reply and captures no this, so it
        // shares no state with the service.
        const QString text = CoreConnection::replyValue<QString>(ActionMethod::getConnections, reply);
        return text.isEmpty() ? std::nullopt : decodeConnections(text);
    });
    std::optional<QList<TrackerInfo>> list = co_await decoding;
    co_return list;
}

std::optional<QList<TrackerInfo>> CoreService::decodeConnections(const QString& text)
{
    try {
        const Json json = parseReply(text);
        // Valid JSON of another shape, such as an array or null, is refused here before its fields
        // are read.
        if (!json.is_object())
            return std::nullopt;
        const JsonFields in(json, "connections");
        return in.get<QList<TrackerInfo>>("connections", {});
    } catch (const std::exception&) {
        // A text that is not the answer's JSON is no list; the caller asks again.
        return std::nullopt;
    }
}

QCoro::Task<bool> CoreService::closeConnections()
{
    return truth(ActionMethod::closeConnections);
}

QCoro::Task<bool> CoreService::resetConnections()
{
    return truth(ActionMethod::resetConnections);
}

QCoro::Task<bool> CoreService::closeConnection(QString id)
{
    return truth(ActionMethod::closeConnection, textData(id));
}

QCoro::Task<QList<ExternalProvider>> CoreService::getExternalProviders()
{
    const QString reply = co_await text(ActionMethod::getExternalProviders);
    QList<ExternalProvider> providers;
    // The length counts UTF-16 units, not bytes. Shorter replies are parsed in place, which spares
    // them the trip to another thread.
    if (reply.size() >= m_connection.options().limits.backgroundLineLength) {
        // Plain values in and out; the error travels back as text.
        const auto decoded = co_await QtConcurrent::run([utf8 = reply.toUtf8()] {
            std::pair<QList<ExternalProvider>, QString> out;
            try {
                out.first = fromJson<QList<ExternalProvider>>(json::parse(utf8));
            } catch (const std::exception& error) {
                out.second = QString::fromUtf8(error.what());
            }
            return out;
        });
        // Rethrown on the awaiting side as CoreError; the in-place branch below lets the parser's
        // own exception through, so a caller should catch by std::exception.
        if (!decoded.second.isEmpty())
            throw CoreError(decoded.second);
        providers = decoded.first;
    } else if (!reply.isEmpty()) {
        providers = fromJson<QList<ExternalProvider>>(parseReply(reply));
    }
    co_return providers;
}

QCoro::Task<std::optional<ExternalProvider>> CoreService::getExternalProvider(QString name)
{
    const QString reply = co_await text(ActionMethod::getExternalProvider, textData(name));
    // Stays none both for an empty answer and for no answer.
    std::optional<ExternalProvider> provider;
    if (!reply.isEmpty())
        provider = ExternalProvider::fromJson(parseReply(reply));
    co_return provider;
}

QCoro::Task<QString> CoreService::updateExternalProvider(QString name)
{
    return text(ActionMethod::updateExternalProvider, textData(name));
}

QCoro::Task<QString> CoreService::sideLoadExternalProvider(QString name, QString data)
{
    Json params = Json::object();
    params["providerName"] = json::toStdString(name);
    params["data"] = json::toStdString(data);
    return text(ActionMethod::sideLoadExternalProvider, Json(params.dump()));
}

QCoro::Task<std::optional<QString>> CoreService::updateGeoData(UpdateGeoDataParams params)
{
    // Goes round text() because that would turn a missing answer into an empty string, which here
    // means done.
    return m_connection.invokeCore<QString>(ActionMethod::updateGeoData, paramsText(params), limitFor(ActionMethod::updateGeoData));
}

QCoro::Task<QString> CoreService::deleteFile(QString path)
{
    return text(ActionMethod::deleteFile, textData(path));
}

void CoreService::startLog()
{
    m_connection.sendAndForget(ActionMethod::startLog);
}

void CoreService::stopLog()
{
    m_connection.sendAndForget(ActionMethod::stopLog);
}

QCoro::Task<QString> CoreService::getProxyExitCountry(QString proxyName)
{
    Json params = Json::object();
    params["proxy-name"] = json::toStdString(proxyName);
    params["timeout"] = 5000;
    return text(ActionMethod::getProxyExitCountry, Json(params.dump()));
}

QCoro::Task<qint64> CoreService::getMemory()
{
    const QString reply = co_await text(ActionMethod::getMemory);
    qint64 bytes = 0;
    if (!reply.isEmpty()) {
        // The whole text must be a number: "1048576" gives 1048576, "12MB" throws. An empty text
        // does not get here and counts as 0.
        bool ok = false;
        bytes = reply.toLongLong(&ok, 10);
        if (!ok)
            throw CoreError(u"getMemory: not a number: "_s + reply);
    }
    co_return bytes;
}

QCoro::Task<bool> CoreService::forceGc()
{
    return truth(ActionMethod::forceGc);
}

QCoro::Task<bool> CoreService::crash()
{
    // A core that goes down before answering yields false, so false is no sign that it still runs.
    return truth(ActionMethod::crash);
}

} // namespace vantorel
