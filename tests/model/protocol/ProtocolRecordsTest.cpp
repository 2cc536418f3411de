/*
 * Pins the JSON exchanged with the core, byte for byte where key order matters, and how strictly
 * replies are read. Requests are built as an Action whose parameters are packed into a JSON
 * string, then compared with the full line. Replies, events and data records go the other way:
 * parsed text passes through fromJson, and the result is checked by field, written back with
 * toJson or expected to throw JsonError. Missing keys either take a default or throw depending on
 * the field, so the cases mix sparse input with malformed input.
 */
#include "model/protocol/Action.h"
#include "model/protocol/ActionResult.h"
#include "model/protocol/ChangeProxyParams.h"
#include "model/protocol/CoreEvent.h"
#include "model/protocol/Delay.h"
#include "model/protocol/ExternalProvider.h"
#include "model/protocol/InitParams.h"
#include "model/protocol/Log.h"
#include "model/protocol/ProxiesData.h"
#include "model/protocol/SetupParams.h"
#include "model/protocol/TrackerInfo.h"
#include "model/protocol/Traffic.h"
#include "model/protocol/UpdateGeoDataParams.h"
#include "model/protocol/UpdateParams.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vantorel;

namespace {

Json parsed(const char* text)
{
    return json::parse(QByteArray(text));
}

// Returns std::string so that the line compares directly with raw literals and prints readably
// when a check fails.
std::string line(const Action& action)
{
    return action.toJsonText().toStdString();
}

// Compares with == and adds both text forms on failure. Each argument appears twice in the
// expansion, so pass plain values or calls without side effects; both types need toString.
#define EXPECT_RECORD_EQ(a, b) EXPECT_TRUE((a) == (b)) << (a).toString().toStdString() << "\n vs \n" << (b).toString().toStdString()

} // namespace

// The parameter records travel as JSON text inside "data", with the core's keys.
TEST(CoreRequestLine, InitParams)
{
    const InitParams params { QStringLiteral("/home/u/Vantorel"), 14, QString(64, u'a') };
    // The data value is a string, not an object, so each quote of the inner JSON shows up as \" in
    // the line. The 64-character key is spliced in between two raw literals.
    EXPECT_EQ(line(Action::withParams(ActionMethod::initClash, params, QStringLiteral("initClash#1a"))),
        R"({"method":"initClash","data":"{\"home-dir\":\"/home/u/Vantorel\",\"version\":14,\"key\":\")"
            + std::string(64, 'a') + R"(\"}","id":"initClash#1a"})");
}

TEST(CoreRequestLine, SetupParamsKeepsMapOrder)
{
    SetupParams params;
    params.selectedMap.insert(QStringLiteral("Proxy"), QStringLiteral("HK 01"));
    // Quotes in a name are escaped twice, once for the inner JSON and once for the outer string:
    // "2" becomes \"2\" and then \\\"2\\\". Proxy goes in before Auto, so a map that sorted its
    // keys would fail the comparison.
    params.selectedMap.insert(QStringLiteral("Auto"), QStringLiteral("JP \"2\""));
    params.testUrl = QStringLiteral("https://t.example/generate_204");
    EXPECT_EQ(line(Action::withParams(ActionMethod::setupConfig, params, QStringLiteral("setupConfig#2"))),
        R"({"method":"setupConfig","data":"{\"selected-map\":{\"Proxy\":\"HK 01\",\"Auto\":\"JP \\\"2\\\"\"},)"
        R"(\"test-url\":\"https://t.example/generate_204\"}","id":"setupConfig#2"})");
}

TEST(CoreRequestLine, UpdateParams)
{
    UpdateParams params;
    // The remaining tun values in the expected text, such as the device name and the mixed stack,
    // come from the default Tun; in config mode the route-address list is written out empty.
    params.tun = tunForRouteMode(Tun {}, RouteMode::config);
    params.mixedPort = 7890;
    params.allowLan = true;
    params.findProcessMode = FindProcessMode::off;
    params.mode = Mode::global;
    params.logLevel = LogLevel::warning;
    params.ipv6 = false;
    params.tcpConcurrent = true;
    // The enum is not written by name: open becomes the listening address, and close, checked at
    // the end, becomes an empty string with the key still present.
    params.externalController = ExternalControllerStatus::open;
    params.unifiedDelay = false;
    EXPECT_EQ(line(Action::withParams(ActionMethod::updateConfig, params, QStringLiteral("updateConfig#3"))),
        R"({"method":"updateConfig","data":"{\"tun\":{\"enable\":false,\"device\":\"Vantorel\",\"auto-route\":true,)"
        R"(\"stack\":\"mixed\",\"dns-hijack\":[\"any:53\"],\"route-address\":[]},\"mixed-port\":7890,)"
        R"(\"allow-lan\":true,\"find-process-mode\":\"off\",\"mode\":\"global\",\"log-level\":\"warning\",)"
        R"(\"ipv6\":false,\"tcp-concurrent\":true,\"external-controller\":\"127.0.0.1:26890\",)"
        R"(\"unified-delay\":false}","id":"updateConfig#3"})");

    params.externalController = ExternalControllerStatus::close;
    EXPECT_EQ(params.toJson()["external-controller"], Json(""));
}

TEST(CoreRequestLine, ChangeProxyAndGeoData)
{
    EXPECT_EQ(line(Action::withParams(ActionMethod::changeProxy,
                  ChangeProxyParams { QStringLiteral("Proxy"), QStringLiteral("HK 01") }, QStringLiteral("changeProxy#4"))),
        R"({"method":"changeProxy","data":"{\"group-name\":\"Proxy\",\"proxy-name\":\"HK 01\"}","id":"changeProxy#4"})");
    EXPECT_EQ(line(Action::withParams(ActionMethod::updateGeoData,
                  UpdateGeoDataParams { QStringLiteral("MMDB"), QStringLiteral("geoip.metadb") },
                  QStringLiteral("updateGeoData#5"))),
        R"({"method":"updateGeoData","data":"{\"geo-type\":\"MMDB\",\"geo-name\":\"geoip.metadb\"}","id":"updateGeoData#5"})");
}

TEST(CoreRequestLine, PlainDataAndNull)
{
    // Without parameters, data holds the value itself and is not packed a second time. A null
    // value still writes the data key, and a string such as /p/1.yaml is quoted just once.
    EXPECT_EQ(line(Action { ActionMethod::getIsInit, AnyValue(), QStringLiteral("getIsInit#6") }),
        R"({"method":"getIsInit","data":null,"id":"getIsInit#6"})");
    EXPECT_EQ(line(Action { ActionMethod::getConfig, AnyValue(Json("/p/1.yaml")), QStringLiteral("getConfig#7") }),
        R"({"method":"getConfig","data":"/p/1.yaml","id":"getConfig#7"})");
}

TEST(InitParams, TextFormNeverShowsTheKey)
{
    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
    const QString shortKey = QStringLiteral("ab");
    // A 64-character key and a two-character key must give the same text, so neither the content
    // nor the length can be read from a log line. The check for 0123 also catches a form that
    // shows only the start of the key.
    const QString text = InitParams { QStringLiteral("/h"), 13, key }.toString();
    EXPECT_FALSE(text.contains(key));
    EXPECT_FALSE(text.contains(QStringLiteral("0123")));
    // The mask does not depend on the key, not even on its length.
    EXPECT_EQ(text, InitParams({ QStringLiteral("/h"), 13, shortKey }).toString());
    EXPECT_EQ(text.toStdString(), "InitParams(homeDir: /h, version: 13, key: ******)");
}

TEST(ActionResult, CodeTable)
{
    struct Case {
        const char* line;
        bool reads;
        // Compared only when reads is true; in the rows that throw it is just a filler.
        ResultType code;
    };
    // An absent or null code counts as 0, which is success, and -1 is the error code, also when
    // written as -1.0. Another number such as 1, or the string "0", is rejected instead of being
    // mapped to either result. Method names must match in case, and an id that is present must be
    // a string.
    const Case cases[] = {
        { R"({"method":"getIsInit","data":true,"id":"x"})", true, ResultType::success },
        { R"({"method":"getIsInit","data":true,"id":"x","code":null})", true, ResultType::success },
        { R"({"method":"getIsInit","data":true,"id":"x","code":0})", true, ResultType::success },
        { R"({"method":"getIsInit","data":true,"id":"x","code":-1})", true, ResultType::error },
        { R"({"method":"getIsInit","data":true,"id":"x","code":-1.0})", true, ResultType::error },
        { R"({"method":"getIsInit","data":true,"id":"x","code":1})", false, ResultType::success },
        { R"({"method":"getIsInit","data":true,"id":"x","code":"0"})", false, ResultType::success },
        { R"({"data":true,"id":"x"})", false, ResultType::success },
        { R"({"method":"GetIsInit","data":true,"id":"x"})", false, ResultType::success },
        { R"({"method":"getIsInit","data":true,"id":7})", false, ResultType::success },
        { R"(["getIsInit"])", false, ResultType::success },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        if (!c.reads) {
            EXPECT_THROW(ActionResult::fromJson(parsed(c.line)), JsonError);
            // The row ends here because the read below would throw again, this time outside an
            // expectation.
            continue;
        }
        const auto result = ActionResult::fromJson(parsed(c.line));
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.method, ActionMethod::getIsInit);
    }
}

TEST(ActionResult, WritesEveryKeyAndReadsBack)
{
    // The input has its keys out of order, lacks an id and carries an unknown x. Writing puts the
    // keys in a fixed order, fills the missing id with null and drops x.
    const auto result = ActionResult::fromJson(parsed(R"({"code":-1,"data":{"a":1},"method":"getConfig","x":1})"));
    EXPECT_FALSE(result.id.has_value());
    EXPECT_EQ(json::dump(result.toJson()).toStdString(), R"({"method":"getConfig","data":{"a":1},"id":null,"code":-1})");
    // The written null id must read back as absent, otherwise this round trip would not compare
    // equal.
    EXPECT_RECORD_EQ(ActionResult::fromJson(result.toJson()), result);
}

TEST(ActionResult, DataMapsInAnotherOrderAreEqual)
{
    // The two data values differ in key order and in 1 against 1.0, yet must be equal. The hash
    // has to follow the same rule, so it cannot be taken from the dumped text, which differs here.
    const auto a = ActionResult::fromJson(parsed(R"({"method":"getProxies","data":{"x":1,"y":[1,{"z":2}]},"id":"i"})"));
    const auto b = ActionResult::fromJson(parsed(R"({"method":"getProxies","data":{"y":[1.0,{"z":2}],"x":1},"id":"i"})"));
    EXPECT_RECORD_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
}

TEST(ActionResult, ToResult)
{
    const auto ok = ActionResult::fromJson(parsed(R"({"method":"getConfig","data":{"mode":"rule"},"id":"i"})")).toResult();
    EXPECT_TRUE(ok.isSuccess());
    ASSERT_TRUE(ok.data.has_value());
    EXPECT_EQ(ok.data->json()["mode"], Json("rule"));
    EXPECT_TRUE(ok.message.isEmpty());

    // With an error code the data turns into the message, and the result itself carries no data.
    const auto failed
        = ActionResult::fromJson(parsed(R"({"method":"getConfig","data":"bad yaml","id":"i","code":-1})")).toResult();
    EXPECT_TRUE(failed.isError());
    EXPECT_FALSE(failed.data.has_value());
    EXPECT_EQ(failed.message, QStringLiteral("bad yaml"));

    // Null data on an error still yields a message, the four letters null, rather than an empty
    // one. The printed result therefore shows null twice: once for the absent data and once as
    // that text.
    const auto nullData = ActionResult::fromJson(parsed(R"({"method":"getConfig","data":null,"code":-1})")).toResult();
    EXPECT_EQ(nullData.message, QStringLiteral("null"));
    EXPECT_EQ(nullData, Result<AnyValue>::error(QStringLiteral("null")));
    EXPECT_EQ(nullData.toString().toStdString(), "Result<dynamic>(data: null, type: ResultType.error, message: null)");
}

TEST(CoreEvent, Reading)
{
    const auto event = CoreEvent::fromJson(parsed(R"({"type":"loaded","data":"provider-a"})"));
    EXPECT_EQ(event.type, CoreEventType::loaded);
    EXPECT_EQ(event.data.json(), Json("provider-a"));
    EXPECT_EQ(json::dump(event.toJson()).toStdString(), R"({"type":"loaded","data":"provider-a"})");
    // The type must be present, be a string and match in case, so Loaded is refused although
    // loaded is read.
    EXPECT_THROW(CoreEvent::fromJson(parsed(R"({"data":"x"})")), JsonError);
    EXPECT_THROW(CoreEvent::fromJson(parsed(R"({"type":"Loaded","data":"x"})")), JsonError);
    EXPECT_THROW(CoreEvent::fromJson(parsed(R"({"type":3,"data":"x"})")), JsonError);
}

TEST(Log, LevelDefaultsAndTimeIsTheReadersOwn)
{
    // The clock is sampled on both sides of the read because the second may change in between; the
    // stamp must equal one of the two samples. The 1999 value in the input has to be ignored.
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const auto log = Log::fromJson(parsed(R"({"Payload":"hello","dateTime":"1999-01-01 00:00:00"})"));
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(log.logLevel, LogLevel::info);
    EXPECT_EQ(log.payload, QStringLiteral("hello"));
    EXPECT_TRUE(log.dateTime == before || log.dateTime == after) << log.dateTime.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(log.dateTime).hasMatch());

    const auto warning = Log::fromJson(parsed(R"({"LogLevel":"warning"})"));
    EXPECT_EQ(warning.logLevel, LogLevel::warning);
    EXPECT_TRUE(warning.payload.isEmpty());
    // An absent level falls back to info, but an unknown one such as warn throws, as does a
    // payload that is not a string.
    EXPECT_THROW(Log::fromJson(parsed(R"({"LogLevel":"warn"})")), JsonError);
    EXPECT_THROW(Log::fromJson(parsed(R"({"Payload":5})")), JsonError);

    // Only reading takes the current time. Writing keeps the stored dateTime, so the expected text
    // can be fixed here.
    const Log written { LogLevel::error, QStringLiteral("x"), QStringLiteral("2024-01-02 03:04:05") };
    EXPECT_EQ(json::dump(written.toJson()).toStdString(),
        R"({"LogLevel":"error","Payload":"x","dateTime":"2024-01-02 03:04:05"})");
}

TEST(Delay, AbsentValueDiffersFromZero)
{
    // A value of 0 and no value are two states, and writing keeps them apart as 0 and null.
    const auto testing = Delay::fromJson(parsed(R"({"name":"A","url":"u","value":0})"));
    const auto absent = Delay::fromJson(parsed(R"({"name":"A","url":"u"})"));
    EXPECT_FALSE(testing == absent);
    EXPECT_EQ(json::dump(absent.toJson()).toStdString(), R"({"name":"A","url":"u","value":null})");
    // Fractions are cut off, not rounded: 120.9 gives 120 and not 121.
    EXPECT_EQ(Delay::fromJson(parsed(R"({"name":"A","url":"u","value":120.9})")).value, 120);
    EXPECT_THROW(Delay::fromJson(parsed(R"({"url":"u"})")), JsonError);
    EXPECT_THROW(Delay::fromJson(parsed(R"({"name":"A"})")), JsonError);
    EXPECT_THROW(Delay::fromJson(parsed(R"({"name":"A","url":"u","value":"1"})")), JsonError);
}

TEST(Traffic, NumbersStayAsDecoded)
{
    // Unlike the delay value, traffic numbers keep their fraction and their kind: 1.5 stays real.
    // The missing down becomes an integer zero, so it is written as 0.
    const auto t = Traffic::fromJson(parsed(R"({"up":1.5})"));
    EXPECT_EQ(t.up.toDouble(), 1.5);
    EXPECT_TRUE(t.up.isReal());
    EXPECT_EQ(t.down, Number(qint64(0)));
    EXPECT_EQ(json::dump(t.toJson()).toStdString(), R"({"up":1.5,"down":0})");
    // Equality goes by numeric value, so the integer 2 matches the real 2.0 even though the stored
    // kinds differ.
    EXPECT_TRUE(Traffic::fromJson(parsed(R"({"up":2,"down":3})")) == Traffic::fromJson(parsed(R"({"up":2.0,"down":3.0})")));
    EXPECT_THROW(Traffic::fromJson(parsed(R"({"up":"1"})")), JsonError);
}

TEST(TrackerInfo, MetadataDefaultsAndRoundTrip)
{
    // A sparse connection entry: most metadata keys and uploadSpeed are absent, download has a
    // fraction that gets cut to 20, and extra is unknown to the record.
    const auto info = TrackerInfo::fromJson(parsed(R"({
        "id":"c1","upload":10,"download":20.7,"start":"2024-05-06T07:08:09.123456Z",
        "metadata":{"network":"tcp","sourcePort":"5000","sourceGeoIP":["CN"],"uid":501},
        "chains":["HK 01","Proxy"],"rule":"MATCH","rulePayload":"","downloadSpeed":5,"extra":1})"));
    EXPECT_EQ(info.download, 20);
    EXPECT_TRUE(info.metadata.host.isEmpty());
    EXPECT_FALSE(info.metadata.dnsMode.has_value());
    EXPECT_EQ(info.metadata.uid, 501);
    EXPECT_FALSE(info.uploadSpeed.has_value());
    // The start time keeps all six fractional digits: 07:08:09 on that day is second 1714979289,
    // and .123456 adds 123456 microseconds. The true flag stands for the Z in the input.
    EXPECT_EQ(info.start, DateTime::fromMicrosecondsSinceEpoch(1714979289123456, true));

    const Json written = info.toJson();
    EXPECT_EQ(written["metadata"]["host"], Json(""));
    EXPECT_TRUE(written["metadata"]["dnsMode"].is_null());
    // The input gave four metadata keys, but writing emits all 17, with defaults such as an empty
    // host or null for dnsMode.
    EXPECT_EQ(written["metadata"].size(), 17u);
    EXPECT_EQ(written["start"], Json("2024-05-06T07:08:09.123456Z"));
    EXPECT_TRUE(written["uploadSpeed"].is_null());
    EXPECT_RECORD_EQ(TrackerInfo::fromJson(written), info);

    auto fakeIp = written;
    // The JSON spelling has a hyphen. The enumerator's own spelling, fakeIp, is among the
    // malformed inputs of the next test.
    fakeIp["metadata"]["dnsMode"] = "fake-ip";
    EXPECT_EQ(TrackerInfo::fromJson(fakeIp).metadata.dnsMode, DnsMode::fakeIp);
}

TEST(TrackerInfo, MalformedInputs)
{
    // The smallest entry these cases build on. It must parse first, or the rows below could throw
    // for a reason unrelated to their change.
    const Json good = parsed(R"({"id":"c1","start":"2024-05-06T07:08:09.000Z","metadata":{},
        "chains":[],"rule":"MATCH","rulePayload":""})");
    ASSERT_NO_THROW(TrackerInfo::fromJson(good));
    struct Case {
        const char* key;
        Json value; // null removes the key
    };
    // Numbers and dates are not converted from other types: start as an epoch number throws, and
    // so does upload as the string "10". A list with one wrong element, such as ["a",1], is
    // refused as a whole.
    const Case cases[] = {
        { "id", nullptr },
        { "start", nullptr },
        { "start", "yesterday" },
        { "start", 1714979289 },
        { "metadata", nullptr },
        { "metadata", "x" },
        { "chains", nullptr },
        { "chains", parsed(R"(["a",1])") },
        { "rule", nullptr },
        { "rulePayload", 3 },
        { "upload", "10" },
        { "metadata", parsed(R"({"dnsMode":"fakeIp"})") },
        { "metadata", parsed(R"({"host":null,"sourceGeoIP":"CN"})") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value.dump());
        // Each row starts from a fresh copy, so changes never add up from one row to the next.
        Json broken = good;
        if (c.value.is_null())
            broken.erase(c.key);
        else
            broken[c.key] = c.value;
        EXPECT_THROW(TrackerInfo::fromJson(broken), JsonError);
    }
}

TEST(ProxiesData, GroupEntries)
{
    // The top-level all list decides which groups come out and in what order: Plain and A are not
    // groups, Unknown has no entry, which leaves GLOBAL and then Auto. Inside GLOBAL, the member
    // Missing has no entry either and is dropped, leaving two of three.
    const auto data = ProxiesData::fromJson(parsed(R"({
        "proxies":{
          "GLOBAL":{"name":"GLOBAL","type":"Selector","all":["Auto","A","Missing"],"now":"Auto","icon":"i"},
          "A":{"name":"A","type":"Shadowsocks","udp":true},
          "Auto":{"name":"Auto","type":"URLTest","all":["A"],"now":"A","testUrl":"https://t"},
          "Plain":{"name":"Plain","type":"Direct"}},
        "all":["Plain","GLOBAL","Unknown","A","Auto"]})"));
    const QList<Group> groups = data.groups();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].name, QStringLiteral("GLOBAL"));
    EXPECT_EQ(groups[0].type, GroupType::Selector);
    EXPECT_EQ(groups[0].icon, QStringLiteral("i"));
    ASSERT_EQ(groups[0].all.size(), 2);
    // Member names are resolved to their entries, so Auto brings its type and its current choice
    // along, while A has no now and keeps it absent.
    EXPECT_EQ(groups[0].all[0], (Proxy { QStringLiteral("Auto"), QStringLiteral("URLTest"), QStringLiteral("A") }));
    EXPECT_EQ(groups[0].all[1], (Proxy { QStringLiteral("A"), QStringLiteral("Shadowsocks"), std::nullopt }));
    EXPECT_EQ(groups[1].name, QStringLiteral("Auto"));
    EXPECT_EQ(groups[1].testUrl, QStringLiteral("https://t"));
    EXPECT_TRUE(groups[1].icon.isEmpty());
    // The answer itself is not changed by picking the groups.
    EXPECT_EQ(data.proxies.find(QStringLiteral("GLOBAL"))->json()["all"][0], Json("Auto"));

    // A listed name without an entry is skipped without an error, but both top-level keys must be
    // there, even if empty.
    EXPECT_TRUE(ProxiesData::fromJson(parsed(R"({"proxies":{},"all":["GLOBAL"]})")).groups().isEmpty());
    EXPECT_THROW(ProxiesData::fromJson(parsed(R"({"proxies":{}})")), JsonError);
    EXPECT_THROW(ProxiesData::fromJson(parsed(R"({"all":[]})")), JsonError);
}

TEST(Group, MemberOrderMatters)
{
    const Proxy a { QStringLiteral("A"), QStringLiteral("Http"), std::nullopt };
    const Proxy b { QStringLiteral("B"), QStringLiteral("Http"), std::nullopt };
    Group one;
    one.name = QStringLiteral("G");
    one.all = { a, b };
    Group same = one;
    // Building the list again gives it storage of its own, so equality has to come from comparing
    // the members and not from shared data.
    same.all = QList<Proxy> { a, b };
    Group swapped = one;
    swapped.all = { b, a };
    EXPECT_EQ(one, same);
    EXPECT_EQ(qHash(one), qHash(same));
    EXPECT_FALSE(one == swapped);
    EXPECT_RECORD_EQ(Group::fromJson(one.toJson()), one);
    // Unset optionals are written as null, but the icon is a plain string and is written empty.
    // The name comes last, after the other keys.
    EXPECT_EQ(json::dump(one.toJson()).toStdString(),
        R"({"type":"Selector","all":[{"name":"A","type":"Http","now":null},{"name":"B","type":"Http","now":null}],)"
        R"("now":null,"hidden":null,"testUrl":null,"icon":"","name":"G"})");
    // The type must be spelled as it is written, Selector and not select. Both type and name are
    // required, and a member without a type makes the whole group fail.
    EXPECT_THROW(Group::fromJson(parsed(R"({"type":"select","name":"G"})")), JsonError);
    EXPECT_THROW(Group::fromJson(parsed(R"({"type":"Selector"})")), JsonError);
    EXPECT_THROW(Group::fromJson(parsed(R"({"type":"Selector","name":"G","all":[{"name":"A"}]})")), JsonError);
}

TEST(ExternalProvider, SubscriptionInfoFormsAndRoundTrip)
{
    // The subscription info comes with a capitalised Upload key, which is read as well and written
    // back in lower case. Its three missing numbers become 0, and a count of 3.9 is cut to 3.
    const auto provider = ExternalProvider::fromJson(parsed(R"({"name":"p","type":"Proxy","count":3.9,
        "subscription-info":{"Upload":10},"vehicle-type":"HTTP","update-at":"2024-01-01T00:00:00.000Z"})"));
    ASSERT_TRUE(provider.subscriptionInfo.has_value());
    EXPECT_EQ(provider.subscriptionInfo->upload, 10);
    EXPECT_EQ(provider.subscriptionInfo->total, 0);
    EXPECT_EQ(provider.count, 3);
    EXPECT_FALSE(provider.path.has_value());
    EXPECT_EQ(json::dump(provider.toJson()).toStdString(),
        R"({"name":"p","type":"Proxy","path":null,"count":3,)"
        R"("subscription-info":{"upload":10,"download":0,"total":0,"expire":0},)"
        R"("vehicle-type":"HTTP","update-at":"2024-01-01T00:00:00.000Z"})");

    // A missing count throws here, unlike the missing path above, which is simply absent.
    EXPECT_THROW(ExternalProvider::fromJson(parsed(R"({"name":"p","type":"Proxy","vehicle-type":"HTTP",
        "update-at":"2024-01-01T00:00:00.000Z"})")), JsonError);
    // With the count supplied, the unreadable update time alone has to cause the error.
    EXPECT_THROW(ExternalProvider::fromJson(parsed(R"({"name":"p","type":"Proxy","count":1,"vehicle-type":"HTTP",
        "update-at":"soon"})")), JsonError);
}
