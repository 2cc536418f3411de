/*
 * Finds a working base URL for the account API and hands it to ApiHelper. Callers come in through
 * getApiBaseUrl, which answers with a known URL or joins the run in flight. A run makes one or
 * more rounds; each round takes candidates from the HTTP manifests, or failing that from DNS TXT
 * records, and probes them with an encrypted request. m_pending and m_generation tie a run to the
 * current state: a manual retry changes both, and an older run then gives up at its next check.
 */
#include "account/HostDiscovery.h"

#include "account/AccountLog.h"
#include "account/ApiHelper.h"
#include "account/BuildSecrets.h"
#include "account/DiscoveryRun.h"
#include "account/HiddenText.h"
#include "common/Formatting.h"
#include "account/RequestCodec.h"
#include "account/TextRace.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace vantorel {

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

std::optional<Json> parseJson(const QByteArray& body)
{
    // The last argument turns exceptions off, so bad text comes back as a discarded value. A
    // literal null still parses, which is why callers test the kind themselves.
    auto json = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

bool isDnsSource(const QString& source)
{
    // fetchDohCandidates cuts off six characters, the length of this prefix, so the two must
    // change together.
    return source.startsWith(QStringLiteral("dns://"), Qt::CaseInsensitive);
}

QString text(int value)
{
    return QString::number(value);
}

} // namespace

HostDiscovery::Settings HostDiscovery::buildSettings()
{
    return {HiddenText::bootstrapSources(), BuildSecrets::dohResolvers(), {2s, 3s, 5s}, 5s, 40s};
}

HostDiscovery::HostDiscovery(Settings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_probeClient(&AccountHttpClient::discoveryClient())
{
}

HostDiscovery::~HostDiscovery() = default;

// The retry count of the caller that starts a run holds for those who join it. The wait limit is
// each caller's own: when it passes, that caller gets nothing, while the run goes on and may still
// set the base URL.
QCoro::Task<std::optional<QString>> HostDiscovery::getApiBaseUrl(int retries,
                                                                 std::optional<std::chrono::milliseconds> wait)
{
    if (!ApiHelper::baseURL().isEmpty())
        co_return ApiHelper::baseURL();
    // This copy keeps the run alive through the wait below, even when m_pending is reset
    // meanwhile.
    std::shared_ptr<DiscoveryRun> run = m_pending;
    if (!run) {
        // Deleted later: the last holder may let go inside `finished`.
        run = std::shared_ptr<DiscoveryRun>(new DiscoveryRun, [](DiscoveryRun* r) { r->deleteLater(); });
        // Stored before the run starts, because a QCoro task starts at once: a run that ended
        // without suspending would clear m_pending first and then be stored as pending although
        // finished.
        m_pending = run;
        runShared(retries, run); // detached: it ends on its own
    }
    co_return co_await run->wait(wait);
}

// Has to reach complete() whatever happens, since a waiter without a limit would otherwise stay
// suspended. Exceptions therefore end here and leave the result empty.
QCoro::Task<void> HostDiscovery::runShared(int retries, std::shared_ptr<DiscoveryRun> run)
{
    QPointer<HostDiscovery> self(this);
    std::optional<QString> result;
    try {
        result = co_await runApiHostDiscovery(retries);
    } catch (...) {
        // a failed run finds nothing
    }
    // Only the run still registered clears the slot, since a retry may have put a newer one there.
    // It does so before complete(), so that a caller woken by the signal cannot join a finished
    // run.
    if (self && m_pending == run)
        m_pending.reset();
    run->complete(result);
}

QCoro::Task<std::optional<QString>> HostDiscovery::runApiHostDiscovery(int retries)
{
    // A retry raises m_generation, so a later difference marks this run as outdated.
    const int started = m_generation;
    QPointer<HostDiscovery> self(this);
    // Named arguments: GCC 12 destroys temporaries passed to a co_awaited
    // coroutine twice.
    std::function<bool()> stale = [self, started] { return !self || self->m_generation != started; };
    std::function<void(int, int)> notice;
    const auto result = co_await runDiscoveryWithRetries(stale, notice, retries);
    if (!self)
        co_return std::nullopt;
    // No result at all means that the run was interrupted. A run that used up its rounds gives a
    // result whose selectedUrl is empty.
    if (!result) {
        AccountLog::info(QStringLiteral("[discovery] 本轮发现被重置打断，放弃"));
        co_return std::nullopt;
    }
    if (result->selectedUrl) {
        // The stale check after the round comes before this, which keeps an outdated run from
        // overwriting a newer run's URL.
        ApiHelper::setBaseURL(*result->selectedUrl);
        co_return *result->selectedUrl;
    }
    // An unverified candidate is not made the base URL: requests would go to
    // a host that has not shown it speaks with our key.
    QString line = QStringLiteral("[discovery] 发现失败（首次 + ") + text(retries) + QStringLiteral(" 次重试）");
    line += result->fallbackUrl ? QStringLiteral("，候选全部验证失败") : QStringLiteral("，无候选");
    AccountLog::error(line);
    // Called once per failed run, however many callers wait for it; an interrupted run has
    // returned above.
    if (m_hostRetryHook)
        m_hostRetryHook();
    co_return std::nullopt;
}

// All three resets must come before getApiBaseUrl. With the base URL still set it would return the
// old one, with m_pending kept it would join the old run, and without a new generation the old run
// could still set its URL afterwards. With no retries, the new run makes a single round.
QCoro::Task<bool> HostDiscovery::retryApiHostDiscovery()
{
    ApiHelper::clearBaseURL();
    m_pending.reset();
    ++m_generation;
    const std::optional<std::chrono::milliseconds> wait = m_settings.retryActionWait;
    const auto url = co_await getApiBaseUrl(0, wait);
    co_return url.has_value();
}

QCoro::Task<void> HostDiscovery::discoverApiHostAtStartup()
{
    const std::optional<std::chrono::milliseconds> wait = m_settings.startupWait;
    // Three retries allow up to four rounds. When the wait ends first, the message below is logged
    // although the run may still find a host.
    const auto url = co_await getApiBaseUrl(3, wait);
    if (!url)
        AccountLog::app(QStringLiteral("[INIT] No available API host found. Please check network."));
}

// None only when `stale` says so; otherwise the first round with a selected URL, or the last
// round's result when no round had one. Candidates of earlier rounds are not carried over.
QCoro::Task<std::optional<HostDiscoveryResult>>
HostDiscovery::runDiscoveryWithRetries(std::function<bool()> stale, std::function<void(int, int)> notice, int retries)
{
    HostDiscoveryResult last;
    for (int attempt = 0; attempt <= retries; ++attempt) {
        if (attempt > 0) {
            const auto& waits = m_settings.retryWaits;
            // The last wait repeats once the list is used up: with 2, 3 and 5 seconds, attempts 1
            // to 3 take them in turn and attempt 4 waits 5 again. An empty list means no pause.
            const auto wait = waits.isEmpty() ? 0ms : waits.at(std::min<qsizetype>(attempt - 1, waits.size() - 1));
            if (notice)
                notice(attempt, retries);
            AccountLog::warn(QStringLiteral("[discovery] 第 ") + text(attempt) + u'/' + text(retries)
                             + QStringLiteral(" 次自动重试，")
                             + QString::number(std::chrono::duration_cast<std::chrono::seconds>(wait).count())
                             + QStringLiteral("s 后开始"));
            co_await QCoro::sleepFor(wait);
            // The object may have been deleted during the pause, so this comes before the next
            // round uses it.
            if (stale())
                co_return std::nullopt;
        }
        last = co_await runDiscoveryRound();
        if (stale())
            co_return std::nullopt;
        if (last.selectedUrl)
            co_return last;
    }
    co_return last;
}

// Makes one pass without retries. DNS is asked only when the manifests gave no candidates, so the
// two sources are never mixed. An empty result means there was nothing to probe; one with only a
// fallbackUrl means that no candidate was verified.
QCoro::Task<HostDiscoveryResult> HostDiscovery::runDiscoveryRound()
{
    QPointer<HostDiscovery> self(this);
    auto candidates = co_await fetchManifestCandidates();
    QString source = QStringLiteral("HTTP");
    if (!candidates || candidates->isEmpty()) {
        AccountLog::warn(QStringLiteral("[discovery] HTTP manifest 无候选 → 尝试 DNS(DoH)"));
        // fetchDohCandidates reads the settings at once, so it must not start on a deleted object.
        if (!self)
            co_return {};
        candidates = co_await fetchDohCandidates();
        source = QStringLiteral("DNS");
    }
    if (!candidates || candidates->isEmpty()) {
        AccountLog::error(QStringLiteral("[discovery] 本次失败：HTTP 与 DNS 均无候选地址"));
        co_return {};
    }
    AccountLog::info(QStringLiteral("[discovery] 候选 ") + QString::number(candidates->size())
                     + QStringLiteral(" 个（来源：") + source + QStringLiteral("）"));
    // Passed on before probing, so this includes candidates that later fail.
    AccountServiceHosts::instance().collectCandidateHosts(*candidates);
    if (!self)
        co_return {};
    const auto winner = co_await verifyCandidates(*candidates);
    if (winner) {
        AccountLog::info(QStringLiteral("[discovery] 已选 baseURL: ") + maskHost(*winner));
        co_return HostDiscoveryResult{winner, std::nullopt};
    }
    AccountLog::warn(QStringLiteral("[discovery] 本次失败：候选全部验证失败"));
    // The list is not empty here, so first() is valid. runApiHostDiscovery uses this URL only to
    // choose its log text.
    co_return HostDiscoveryResult{std::nullopt, candidates->first()};
}

// Text that is not a JSON array gives none, while an empty array gives an empty list;
// fetchDohCandidates logs only the former. An element that is no text is kept in its JSON form, so
// 12 becomes "12".
std::optional<QStringList> HostDiscovery::candidatesFrom(const QString& plain)
{
    const auto json = parseJson(plain.toUtf8());
    if (!json || !json->is_array())
        return std::nullopt;
    QStringList list;
    for (const auto& element : *json)
        list.append(element.is_string() ? QString::fromStdString(element.get<std::string>())
                                        : QString::fromStdString(element.dump()));
    return list;
}

// Tries the sources one after another in their listed order and stops at the first with a
// non-empty list. A missing key is only logged here.
QCoro::Task<std::optional<QStringList>> HostDiscovery::fetchManifestCandidates()
{
    if (!RequestCodec::hasKey())
        AccountLog::app(QStringLiteral("[HOST_DISCOVERY] key not initialized (set VANTOREL_ACCOUNT_CODEC_KEY "
                                       "and VANTOREL_BUILD_CONSTANT when configuring the build)"));
    AccountHttpClient client(AccountHttpClient::Kind::Manifest);
    // A copy, because the object may be deleted while a request is awaited, and the loop must not
    // walk its member then.
    const QStringList sources = m_settings.bootstrapSources;
    for (const QString& source : sources) {
        if (isDnsSource(source))
            continue;
        try {
            const QUrl url(source);
            const AccountHttpOptions options;
            const auto answer = co_await client.get(url, options);
            const QString body = QString::fromUtf8(answer.body).trimmed();
            if (answer.status != 200 || body.isEmpty())
                continue;
            const auto plain = RequestCodec::decryptApiText(body);
            if (!plain)
                continue;
            const auto list = candidatesFrom(*plain);
            if (list && !list->isEmpty())
                co_return list;
        } catch (const std::exception&) {
            // next source
        }
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QStringList>> HostDiscovery::fetchDohCandidates()
{
    // The names are gathered before the first wait, so the loop below does not iterate over the
    // settings across a suspension.
    QStringList names;
    for (const QString& source : m_settings.bootstrapSources) {
        if (!isDnsSource(source))
            continue;
        const QString name = source.mid(6).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    QPointer<HostDiscovery> self(this);
    for (const QString& name : names) {
        try {
            const auto txt = co_await queryTxtRecord(name);
            // The next name's query would read the settings of this object, so the loop ends when
            // it is gone.
            if (!self)
                co_return std::nullopt;
            if (!txt) {
                AccountLog::warn(QStringLiteral("[discovery] DoH 未取到 TXT: ") + maskHost(name));
                continue;
            }
            const auto plain = RequestCodec::decryptApiText(*txt);
            if (!plain) {
                AccountLog::warn(QStringLiteral("[discovery] DoH TXT 解密失败: ") + maskHost(name));
                continue;
            }
            const auto list = candidatesFrom(*plain);
            // Lands in the catch below, which logs it and goes on to the next name.
            if (!list)
                throw std::runtime_error("not a JSON array");
            if (!list->isEmpty()) {
                AccountLog::info(QStringLiteral("[discovery] DoH 命中: ") + maskHost(name) + QStringLiteral(" → ")
                                 + QString::number(list->size()) + QStringLiteral(" 候选"));
                co_return list;
            }
        } catch (const std::exception&) {
            AccountLog::warn(QStringLiteral("[discovery] DoH 解析异常: ") + maskHost(name));
        }
    }
    co_return std::nullopt;
}

// Asks the resolvers side by side, since each task starts when it is created. Without resolvers
// there are no queries to race.
QCoro::Task<std::optional<QString>> HostDiscovery::queryTxtRecord(QString name)
{
    auto client = std::make_shared<AccountHttpClient>(AccountHttpClient::Kind::Doh);
    std::vector<QCoro::Task<std::optional<QString>>> queries;
    for (const QString& resolver : m_settings.resolvers)
        queries.push_back(queryDohResolver(client, resolver, name));
    // The losing queries keep the client alive until they end.
    co_return co_await TextRace::first(std::move(queries));
}

// Works on its by-value parameters alone, so a query that lost the race can finish after the
// HostDiscovery object is gone. Failures give none and leave the answer to the other resolvers.
QCoro::Task<std::optional<QString>> HostDiscovery::queryDohResolver(std::shared_ptr<AccountHttpClient> client,
                                                                    QString resolver,
                                                                    QString name)
{
    try {
        QUrl url(resolver);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("name"), name);
        query.addQueryItem(QStringLiteral("type"), QStringLiteral("TXT"));
        url.setQuery(query);
        const AccountHttpOptions options;
        const auto answer = co_await client->get(url, options);
        if (answer.status != 200)
            co_return std::nullopt;
        const auto json = parseJson(answer.body);
        if (!json || !json->is_object())
            co_return std::nullopt;
        const auto records = json->find("Answer");
        if (records == json->end() || !records->is_array())
            co_return std::nullopt;
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        QString joined;
        for (const auto& record : *records) {
            if (!record.is_object())
                continue;
            const auto type = record.find("type");
            if (type == record.end())
                continue;
            // 16 is the DNS type number of TXT, accepted as a number or as a text. Other records
            // in the answer, such as a CNAME, are skipped.
            const bool txt = (type->is_number() && type->get<double>() == 16.0)
                             || (type->is_string() && type->get<std::string>() == "16");
            if (!txt)
                continue;
            const auto data = record.find("data");
            QString part = data == record.end()
                               ? QString()
                               : (data->is_string() ? QString::fromStdString(data->get<std::string>())
                                                    : QString::fromStdString(data->dump()));
            // A long TXT value can come as several quoted pieces: "abc" "def" becomes abcdef.
            // Several TXT records are joined the same way, in the order of the answer.
            part.remove(u'"').remove(blanks);
            joined += part;
        }
        joined = joined.trimmed();
        if (joined.isEmpty())
            co_return std::nullopt;
        co_return joined;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> HostDiscovery::verifyCandidates(QStringList candidates)
{
    if (candidates.isEmpty())
        co_return std::nullopt;
    std::vector<QCoro::Task<std::optional<QString>>> probes;
    QPointer<HostDiscovery> self(this);
    for (const QString& candidate : candidates) {
        // Probes get the guarded pointer because those that lose the race may still be running
        // when the object is deleted.
        probes.push_back(probe(self, candidate));
    }
    co_return co_await TextRace::first(std::move(probes));
}

// Turns a successful check into the candidate's own URL, the value the race hands back. The
// elapsed time counts only as a sign of success.
QCoro::Task<std::optional<QString>> HostDiscovery::probe(QPointer<HostDiscovery> owner, QString base)
{
    if (!owner)
        co_return std::nullopt;
    const auto elapsed = co_await owner->verifyCandidate(base);
    if (!elapsed)
        co_return std::nullopt;
    co_return base;
}

// Gives the milliseconds that a successful check took, and none for every failure, exceptions
// included, so that one bad candidate does not end the race for the others.
QCoro::Task<std::optional<qint64>> HostDiscovery::verifyCandidate(QString base)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    if (!RequestCodec::hasKey())
        co_return std::nullopt;
    const auto endpoint = RequestCodec::encryptEndpoint(QStringLiteral("config"), RequestCodec::key());
    if (!endpoint)
        co_return std::nullopt;
    try {
        AccountHttpOptions options;
        options.headers.append({"User-Agent", AccountHttpClient::accountUserAgent().toUtf8()});
        // The same path that ApiHelper::buildApiUrl makes, put together here because the candidate
        // is not the base URL yet.
        const QUrl url(base + QStringLiteral("/newapi/") + *endpoint);
        const auto answer = co_await m_probeClient->get(url, options);
        if (answer.status != 200)
            co_return std::nullopt;
        const auto json = parseJson(answer.body);
        if (!json || !json->is_object())
            co_return std::nullopt;
        // Verified only when the payload opens with our key: any host can
        // answer with a JSON object.
        const auto data = json->find("data");
        if (data == json->end() || !data->is_string())
            co_return std::nullopt;
        // Only the success of the decryption counts; the decrypted configuration is dropped.
        if (!RequestCodec::decryptApiPayload(QString::fromStdString(data->get<std::string>()), RequestCodec::key()))
            co_return std::nullopt;
        co_return stopwatch.elapsed();
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

// Shortens a host for the log: "sample.test" becomes "sa***.test", and an IPv4 address keeps only
// its first number.
QString HostDiscovery::maskHost(const QString& input)
{
    const QString trimmed = input.trimmed();
    QString withScheme = trimmed;
    // QUrl finds a host only after a scheme; a bare name would be read as a path.
    if (!withScheme.contains(QStringLiteral("://")))
        withScheme.prepend(QStringLiteral("scheme://"));
    const QString parsedHost = QUrl(withScheme).host();
    // Input in which QUrl finds no host is masked as a whole.
    const QString host = parsedHost.isEmpty() ? trimmed : parsedHost;
    static const QRegularExpression ipv4(QStringLiteral("^(\\d{1,3})\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    const auto match = ipv4.match(host);
    if (match.hasMatch())
        return match.captured(1) + QStringLiteral(".*.*.*");
    // In a name this short, two letters and the ending would show nearly all of it: "a.io" becomes
    // "***".
    if (host.size() < 5)
        return QStringLiteral("***");
    QString masked = host.left(2) + QStringLiteral("***");
    if (host.contains(u'.'))
        masked += u'.' + host.section(u'.', -1);
    return masked;
}

} // namespace vantorel
