// The record conventions on a sample record that has one field of every kind.
#include "model/RecordSupport.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <limits>

using namespace vantorel;
using namespace Qt::StringLiterals;

namespace {

// Equality is defaulted and picks up a new field by itself, but toString, toJson, fromJson and
// qHash list the fields by hand and must be extended with it. In JSON only name is required; the
// other fields keep the initial values given here when their key is absent.
struct Sample final {
    QString name;
    qint64 count = 0;
    // Real rather than double, because the defaulted equality must see two NaN values as equal.
    Real scale = 1.0;
    std::optional<Real> top;
    Mode mode = Mode::rule;
    QList<QString> tags;
    std::optional<QList<QString>> extra;
    OrderedMap<QString, QString> hosts;
    OrderedSet<KeyboardModifier> modifiers;
    AnyValue data;
    std::optional<QString> password;

    friend bool operator==(const Sample&, const Sample&) = default;

    // The secret entry is given the key but not the value, so the printed mask cannot depend on
    // whether a password is set.
    QString toString() const
    {
        return RecordText(u"Sample")
            .field(u"name", name)
            .field(u"count", count)
            .field(u"scale", scale)
            .field(u"top", top)
            .field(u"mode", mode)
            .field(u"tags", tags)
            .field(u"extra", extra)
            .field(u"hosts", hosts)
            .field(u"modifiers", modifiers)
            .field(u"data", data)
            .secret(u"password")
            .finish();
    }

    // Unlike toString, this writes the password itself, because the result has to read back as an
    // equal record.
    Json toJson() const
    {
        Json json = Json::object();
        // The calls are qualified because inside the class a plain toJson would find this member
        // function first. The order of the assignments is the order of the keys in the output.
        json["name"] = vantorel::toJson(name);
        json["count"] = vantorel::toJson(count);
        json["scale"] = vantorel::toJson(scale);
        json["top"] = vantorel::toJson(top);
        json["mode"] = vantorel::toJson(mode);
        json["tags"] = vantorel::toJson(tags);
        json["extra"] = vantorel::toJson(extra);
        json["hosts"] = vantorel::toJson(hosts);
        json["modifiers"] = vantorel::toJson(modifiers);
        json["data"] = vantorel::toJson(data);
        json["password"] = vantorel::toJson(password);
        return json;
    }

    static Sample fromJson(const Json& json)
    {
        // The name given here is what a JsonError reports as its record when this is the outermost
        // one.
        const JsonFields in(json, "Sample");
        Sample sample;
        // A missing or null name throws, whereas read leaves the field at its initial value in
        // those two cases. Both throw on a value of the wrong kind.
        sample.name = in.require<QString>("name");
        in.read("count", sample.count);
        in.read("scale", sample.scale);
        in.read("top", sample.top);
        in.read("mode", sample.mode);
        in.read("tags", sample.tags);
        in.read("extra", sample.extra);
        in.read("hosts", sample.hosts);
        in.read("modifiers", sample.modifiers);
        in.read("data", sample.data);
        in.read("password", sample.password);
        return sample;
    }
};

// Has to agree with operator==: records that compare equal must hash equally, or a QSet would keep
// both. That is why the fields are hashed through their own types, which ignore map order and
// number kind, and not as raw bytes.
size_t qHash(const Sample& s, size_t seed = 0)
{
    return hashRecord(seed, u"Sample", s.name, s.count, s.scale, s.top, s.mode, s.tags, s.extra, s.hosts, s.modifiers,
        s.data, s.password);
}

// Two records of distinct kinds with the same fields.
struct OtherKind final {
    QList<QString> items;
    friend bool operator==(const OtherKind&, const OtherKind&) = default;
};

// Holds a Sample both directly and in a list, which gives error paths and printed text more than
// one level to get right.
struct Outer final {
    Sample inner;
    QList<Sample> list;
    friend bool operator==(const Outer&, const Outer&) = default;
    Json toJson() const
    {
        Json json = Json::object();
        json["inner"] = vantorel::toJson(inner);
        json["list"] = vantorel::toJson(list);
        return json;
    }
    static Outer fromJson(const Json& json)
    {
        const JsonFields in(json, "Outer");
        Outer outer;
        in.read("inner", outer.inner);
        in.read("list", outer.list);
        return outer;
    }
    QString toString() const { return RecordText(u"Outer").field(u"inner", inner).field(u"list", list).finish(); }
};

// Builds a new record on each call, with top and extra left absent. The text and JSON tests depend
// on the insertion order used here, h1 before h2 and alt before shift.
Sample sample()
{
    Sample s;
    s.name = u"a"_s;
    s.count = 3;
    s.tags = {u"x"_s, u"y"_s};
    s.hosts.insert(u"h1"_s, u"1.1.1.1"_s);
    s.hosts.insert(u"h2"_s, u"2.2.2.2"_s);
    s.modifiers.insert(KeyboardModifier::alt);
    s.modifiers.insert(KeyboardModifier::shift);
    s.data = json::parse(QByteArrayLiteral(R"({"a":1,"b":[1,2,{"c":null}]})"));
    s.password = u"hunter2"_s;
    return s;
}

} // namespace

TEST(RecordEquality, EqualContentsInDistinctCollectionsAreEqualWithEqualHashes)
{
    Sample a = sample();
    Sample b = sample();
    // Maps, sets and any-value maps inserted in another order.
    b.hosts = {};
    b.hosts.insert(u"h2"_s, u"2.2.2.2"_s);
    b.hosts.insert(u"h1"_s, u"1.1.1.1"_s);
    b.modifiers = {KeyboardModifier::shift, KeyboardModifier::alt};
    // Besides the swapped keys, 1 is written as 1.0 here, so equality and hash must go by numeric
    // value at any depth. The list inside b keeps its order, since that does count.
    b.data = json::parse(QByteArrayLiteral(R"({"b":[1.0,2,{"c":null}],"a":1.0})"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // QSet finds the bucket by hash and then compares, so a single element proves that both agree.
    QSet<Sample> set {a, b};
    EXPECT_EQ(set.size(), 1);
}

TEST(RecordEquality, FieldDifferencesMakeRecordsUnequal)
{
    const Sample base = sample();
    // Applies the change to a new copy of base, so one case cannot influence the next.
    const auto differs = [&](auto change) {
        Sample other = base;
        change(other);
        return !(other == base);
    };
    EXPECT_TRUE(differs([](Sample& s) { s.tags = {u"y"_s, u"x"_s}; })) << "list order counts";
    EXPECT_TRUE(differs([](Sample& s) { s.extra = QList<QString> {}; })) << "absent list differs from empty";
    // Inserting an existing key replaces its value; the keys stay the same and the difference lies
    // in the value alone.
    EXPECT_TRUE(differs([](Sample& s) { s.hosts.insert(u"h1"_s, u"9.9.9.9"_s); }));
    EXPECT_TRUE(differs([](Sample& s) { s.data = json::parse(QByteArrayLiteral(R"({"a":1,"b":[2,1,{"c":null}]})")); }));
    EXPECT_TRUE(differs([](Sample& s) { s.data = json::parse(QByteArrayLiteral(R"([["a",1]])")); }))
        << "a list is never a map";
    EXPECT_TRUE(differs([](Sample& s) { s.mode = Mode::global; }));
    // top is absent in the base record, so this tells a present zero from no value.
    EXPECT_TRUE(differs([](Sample& s) { s.top = 0.0; }));
}

TEST(RecordEquality, RealFieldsTreatNanAndSignedZeroAsEqual)
{
    Sample a = sample();
    Sample b = sample();
    // With plain doubles this pair would be unequal, because NaN does not equal itself.
    a.scale = std::numeric_limits<double>::quiet_NaN();
    b.scale = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Plain doubles already compare these as equal, but their bits differ, so the hash has to
    // bring both zeros to one form.
    a.scale = 0.0;
    b.scale = -0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // There is no tolerance: even 1e-300 is different from zero.
    b.scale = 1e-300;
    EXPECT_NE(a, b);
}

TEST(RecordEquality, NumbersCompareByValueWhateverTheirKind)
{
    EXPECT_EQ(Number(qint64(1)), Number(1.0));
    EXPECT_EQ(qHash(Number(qint64(1))), qHash(Number(1.0)));
    EXPECT_NE(Number(qint64(1)), Number(1.5));
    EXPECT_EQ(AnyValue(Json(1)), AnyValue(Json(1.0)));
    EXPECT_EQ(qHash(AnyValue(Json(1))), qHash(AnyValue(Json(1.0))));
    // Equality by value stops at numbers: 1 is not true, and null is not an empty list.
    EXPECT_NE(AnyValue(Json(1)), AnyValue(Json(true)));
    EXPECT_NE(AnyValue(Json(nullptr)), AnyValue(Json::array()));
    EXPECT_EQ(AnyValue(Json(std::uint64_t(18446744073709551615ULL))), AnyValue(Json(std::uint64_t(18446744073709551615ULL))));
    // The largest unsigned 64-bit value has the same bits as -1, so a comparison that cast both to
    // one integer type would wrongly find them equal.
    EXPECT_NE(AnyValue(Json(std::uint64_t(18446744073709551615ULL))), AnyValue(Json(-1)));
}

TEST(RecordText, PrintsEveryKindAndMasksSecrets)
{
    Sample s = sample();
    s.scale = 0.5;
    EXPECT_EQ(s.toString(),
        u"Sample(name: a, count: 3, scale: 0.5, top: null, mode: Mode.rule, tags: [x, y], extra: null, "
        u"hosts: {h1: 1.1.1.1, h2: 2.2.2.2}, modifiers: {KeyboardModifier.alt, KeyboardModifier.shift}, "
        u"data: {a: 1, b: [1, 2, {c: null}]}, password: ******)"_s);
    EXPECT_FALSE(s.toString().contains(u"hunter2"_s));
    Sample noSecret = s;
    noSecret.password.reset();
    // The last 20 characters are "}, password: ******)", that is the end of data and the whole
    // masked field.
    EXPECT_EQ(noSecret.toString().right(20), s.toString().right(20)) << "the mask does not tell whether a secret is set";

    Outer outer {s, {s}};
    EXPECT_TRUE(outer.toString().startsWith(u"Outer(inner: Sample(name: a"_s));
    EXPECT_TRUE(outer.toString().contains(u"list: [Sample("_s));
}

TEST(RecordText, ValueForms)
{
    struct Case {
        double value;
        const char16_t* text;
    };
    // Whole values keep a ".0" and are written out in full at 1e20, while 1e21 takes an exponent.
    // At the small end 0.000001 is still plain and 1.5e-7 is not. A third prints with the digits
    // needed to read back the same double.
    const Case reals[] = {{1.0, u"1.0"}, {0.5, u"0.5"}, {-2.0, u"-2.0"}, {0.1, u"0.1"}, {1.0 / 3, u"0.3333333333333333"},
        {1e21, u"1e+21"}, {1e20, u"100000000000000000000.0"}, {1.5e-7, u"1.5e-7"}, {0.000001, u"0.000001"},
        {123456.789, u"123456.789"}, {std::numeric_limits<double>::quiet_NaN(), u"NaN"},
        {std::numeric_limits<double>::infinity(), u"Infinity"}};
    for (const auto& c : reals)
        EXPECT_EQ(realText(c.value), QString::fromUtf16(c.text)) << c.value;

    EXPECT_EQ(toText(Duration::fromSeconds(3)), u"0:00:03.000000"_s);
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds; the remaining 4 microseconds are padded to
    // six digits.
    EXPECT_EQ(toText(Duration::fromMicroseconds(3723000004)), u"1:02:03.000004"_s);
    // The sign is printed once in front, followed by the magnitude: 1500 ms is 1.5 seconds.
    EXPECT_EQ(toText(Duration::fromMilliseconds(-1500)), u"-0:00:01.500000"_s);

    // The second argument is the UTC flag, printed as Z. 42000 microseconds are whole milliseconds
    // and take three digits, whereas the 7 microseconds further down need six.
    const auto utc = DateTime::fromMicrosecondsSinceEpoch(1704067200000000 + 42000, true);
    EXPECT_EQ(toText(utc), u"2024-01-01 00:00:00.042Z"_s);
    EXPECT_EQ(utc.toIso8601(), u"2024-01-01T00:00:00.042Z"_s);
    const auto micro = DateTime::fromMicrosecondsSinceEpoch(1704067200000007, true);
    EXPECT_EQ(micro.toIso8601(), u"2024-01-01T00:00:00.000007Z"_s);
    EXPECT_EQ(toText(std::optional<qint64> {}), u"null"_s);
    // A Number prints according to its kind, although 2 and 2.0 compare as equal.
    EXPECT_EQ(toText(Number(qint64(2))), u"2"_s);
    EXPECT_EQ(toText(Number(2.0)), u"2.0"_s);
    EXPECT_EQ(toText(true), u"true"_s);
}

TEST(DateTimeValue, ParsesIsoTextAndKeepsTheUtcFlag)
{
    const auto utc = DateTime::parse(u"2024-01-01T00:00:00.042Z");
    ASSERT_TRUE(utc);
    EXPECT_TRUE(utc->isUtc());
    EXPECT_EQ(utc->microsecondsSinceEpoch(), 1704067200042000);
    // 02:00 at offset +02:00 is midnight UTC, so the offset is subtracted and one microsecond
    // remains on top of 1704067200000000.
    const auto offset = DateTime::parse(u"2024-01-01T02:00:00.000001+02:00");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->microsecondsSinceEpoch(), 1704067200000001);
    // Text without a zone is local time. Its instant depends on the machine's time zone, so the
    // test compares the text and not the microseconds.
    const auto local = DateTime::parse(u"2024-03-07 09:05:01.042");
    ASSERT_TRUE(local);
    EXPECT_FALSE(local->isUtc());
    EXPECT_EQ(local->toString(), u"2024-03-07 09:05:01.042"_s);
    // Same instant, different flag: not equal.
    EXPECT_NE(local->toUtc(), *local);
    // Month 13 and hour 25 are refused, not carried over into the next year or day.
    for (const auto* bad : {u"", u"yesterday", u"2024-13-01", u"2024-01-01T25:00:00Z"})
        EXPECT_FALSE(DateTime::parse(QStringView(bad))) << QString::fromUtf16(bad).toStdString();
}

TEST(RecordKinds, DistinctKindsAreDistinctTypes)
{
    // Two kinds that both hold empty lists can never be compared, let alone equal.
    static_assert(!std::equality_comparable_with<Sample, OtherKind>);
    EXPECT_EQ(OtherKind {}, OtherKind {});
}

TEST(RecordCopyWith, CopyWithOneFieldAssigned)
{
    const Sample source = sample();
    Sample same = source;
    EXPECT_EQ(same, source);
    Sample cleared = source;
    cleared.password = std::nullopt;
    EXPECT_FALSE(cleared.password.has_value());
    EXPECT_NE(cleared, source);
    EXPECT_TRUE(source.password.has_value()) << "the source is not changed";
}

TEST(RecordJson, WritesEveryKeyInOrderAndReadsItBack)
{
    Sample s = sample();
    s.top = 2.5;
    const Json json = s.toJson();
    // The absent extra is written as null and not left out, so the set of keys is the same for
    // every Sample.
    EXPECT_EQ(json::dump(json),
        uR"({"name":"a","count":3,"scale":1.0,"top":2.5,"mode":"rule","tags":["x","y"],"extra":null,)"
        uR"("hosts":{"h1":"1.1.1.1","h2":"2.2.2.2"},"modifiers":["alt","shift"],"data":{"a":1,"b":[1,2,{"c":null}]},)"
        uR"("password":"hunter2"})"_s);
    EXPECT_EQ(Sample::fromJson(json), s);
    // The default Sample has an empty name, which satisfies the required key because it is present
    // and is text.
    const Outer outer {s, {s, Sample {}}};
    EXPECT_EQ(Outer::fromJson(outer.toJson()), outer);
}

TEST(RecordJson, ReaderRules)
{
    // Unknown keys ignored, null is absent (default kept), a fraction is cut off for integers.
    const Sample read = Sample::fromJson(json::parse(QByteArrayLiteral(
        R"({"name":"n","count":7.9,"scale":null,"mode":"direct","unknown":{"x":1},"Name":"ignored"})")));
    // Keys match by case, so "Name" is just another unknown key and does not overwrite name.
    EXPECT_EQ(read.name, u"n"_s);
    EXPECT_EQ(read.count, 7);
    EXPECT_EQ(read.scale, Real(1.0));
    EXPECT_EQ(read.mode, Mode::direct);
    // The fraction is cut toward zero, not rounded down, which would give -8.
    EXPECT_EQ(Sample::fromJson(json::parse(QByteArrayLiteral(R"({"name":"n","count":-7.9})"))).count, -7);

    struct Failure {
        const char* text;
        const char* field;
    };
    // The texts are valid JSON, so the error comes from reading the record, and field is the path
    // expected inside it. List elements appear as a bracketed index and map entries as their key.
    const Failure failures[] = {
        {R"({"count":1})", "name"},                          // required key missing
        {R"({"name":null})", "name"},                        // null counts as absent
        {R"({"name":1})", "name"},                           // wrong kind
        {R"({"name":"n","count":"1"})", "count"},            // text is not a number
        {R"({"name":"n","count":true})", "count"},           // nor is a truth value
        {R"({"name":"n","count":1e30})", "count"},           // out of range
        {R"({"name":"n","mode":"Rule"})", "mode"},           // enumeration names match exactly
        {R"({"name":"n","tags":["x",2]})", "tags.[1]"},      // a wrong element names its place
        {R"({"name":"n","hosts":{"h":false}})", "hosts.h"},
        {R"({"name":"n","hosts":[]})", "hosts"},
    };
    for (const auto& f : failures) {
        try {
            Sample::fromJson(json::parse(QByteArray(f.text)));
            // ADD_FAILURE records the failure and lets the loop go on to the remaining cases,
            // where FAIL would leave the test.
            ADD_FAILURE() << f.text << " was read";
        } catch (const JsonError& error) {
            EXPECT_EQ(error.record(), u"Sample"_s) << f.text;
            EXPECT_EQ(error.field(), QString::fromLatin1(f.field)) << f.text << " " << error.what();
        }
    }
    // A nested failure keeps its full path, placed at the outer record.
    try {
        // Element 0 reads without error and element 1 fails at count. The inner error is passed
        // outward with "list" and "[1]" put in front, and its record becomes Outer.
        Outer::fromJson(json::parse(QByteArrayLiteral(R"({"list":[{"name":"a"},{"name":"b","count":"x"}]})")));
        ADD_FAILURE() << "nested wrong kind was read";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.record(), u"Outer"_s);
        EXPECT_EQ(error.field(), u"list.[1].count"_s);
        EXPECT_EQ(QString::fromUtf8(error.what()), u"Outer.list.[1].count: expected number, got string"_s);
    }
    EXPECT_THROW(Sample::fromJson(Json::array()), JsonError);
    // Broken syntax raises the same exception type as a wrong value, so a caller needs one handler
    // for both.
    EXPECT_THROW(json::parse(QByteArrayLiteral("{")), JsonError);
}

TEST(OrderedCollections, KeepInsertionOrder)
{
    OrderedMap<QString, int> map;
    map.insert(u"b"_s, 1);
    map.insert(u"a"_s, 2);
    map.insert(u"c"_s, 3);
    map.insert(u"b"_s, 4); // replaces in place
    EXPECT_EQ(map.keys(), (QList<QString> {u"b"_s, u"a"_s, u"c"_s}));
    EXPECT_EQ(map.value(u"b"_s), 4);
    EXPECT_TRUE(map.remove(u"a"_s));
    EXPECT_EQ(map.keys(), (QList<QString> {u"b"_s, u"c"_s}));
    EXPECT_EQ(*map.find(u"c"_s), 3);
    // find returns a pointer, null for a missing key, so the result has to be checked before it is
    // dereferenced.
    EXPECT_EQ(map.find(u"a"_s), nullptr);
    // A removed key does not get its old place back; inserted again, it goes to the end.
    map.insert(u"a"_s, 5);
    EXPECT_EQ(map.keys(), (QList<QString> {u"b"_s, u"c"_s, u"a"_s}));

    // The repeated z is dropped and the first one keeps its place. values() shows that order,
    // while equality and hash ignore it.
    OrderedSet<QString> set {u"z"_s, u"y"_s, u"z"_s};
    EXPECT_EQ(set.values(), (QList<QString> {u"z"_s, u"y"_s}));
    EXPECT_EQ(set, (OrderedSet<QString> {u"y"_s, u"z"_s}));
    EXPECT_EQ(qHash(set), qHash(OrderedSet<QString> {u"y"_s, u"z"_s}));
}
