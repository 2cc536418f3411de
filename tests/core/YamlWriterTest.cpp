/*
 * Checks YamlWriter by exact text for known inputs and by reading its output back with yaml-cpp
 * and, where installed, PyYAML. yaml-cpp hands scalars over as text, so fromYaml gives plain ones
 * their type itself; a text wrongly left unquoted then comes back as a number, null or truth value
 * and fails the comparison. PyYAML runs in a Python process that turns the YAML into JSON, which
 * is parsed and compared with the input. The same awkward texts go through both readers. The last
 * tests cover refused input and the encoding as a task.
 */
#include "core/YamlWriter.h"

#include "SampleConfig.h"

#include <QCoroTask>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <regex>

using namespace vantorel;
using Json = nlohmann::ordered_json;

namespace {

// Reads YAML back the way a YAML 1.2 core-schema reader does: quoted and block
// scalars are texts, plain ones resolve to null, truth values and numbers.
// A plain key that would not read as a text is marked, so a test sees it.
Json resolvePlain(const std::string& text)
{
    // Integers are tried before floats, because the float pattern matches "12" too and would turn
    // it into 12.0. An integer beyond signed 64 bits makes stoll throw std::out_of_range.
    static const std::regex integer(R"(^[-+]?[0-9]+$)");
    static const std::regex floating(R"(^[-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?$)");
    if (text.empty() || text == "null" || text == "Null" || text == "NULL" || text == "~")
        return nullptr;
    if (text == "true" || text == "True" || text == "TRUE")
        return true;
    if (text == "false" || text == "False" || text == "FALSE")
        return false;
    if (std::regex_match(text, integer))
        return std::stoll(text);
    if (std::regex_match(text, floating))
        return std::stod(text);
    return text;
}

Json fromYaml(const YAML::Node& node)
{
    switch (node.Type()) {
    case YAML::NodeType::Null:
        return nullptr;
    case YAML::NodeType::Scalar:
        // yaml-cpp tags a plain scalar "?" and a quoted or block one "!", which is the one way to
        // tell the text "12" from the number 12 after loading.
        return node.Tag() == "?" ? resolvePlain(node.Scalar()) : Json(node.Scalar());
    case YAML::NodeType::Sequence: {
        Json list = Json::array();
        for (const auto& item : node)
            list.push_back(fromYaml(item));
        return list;
    }
    case YAML::NodeType::Map: {
        Json map = Json::object();
        for (const auto& entry : node) {
            const Json key = entry.first.Tag() == "?" ? resolvePlain(entry.first.Scalar()) : Json(entry.first.Scalar());
            // A key 12 left plain becomes "!misread:12", while a quoted "12" stays "12". Without
            // the mark both would end as the same JSON key, and the missing quotes would go
            // unseen.
            map[key.is_string() ? key.get<std::string>() : "!misread:" + key.dump()] = fromYaml(entry.second);
        }
        return map;
    }
    case YAML::NodeType::Undefined:
        break;
    }
    return "!undefined";
}

Json readBackWithYamlCpp(const std::string& yaml) { return fromYaml(YAML::Load(yaml)); }

// Texts that the plain rules of the format would damage, as keys and as values.
const std::vector<std::string>& awkwardTexts()
{
    // The length 5 keeps the text after its zero byte, where a C string would end. A hex escape
    // takes in the hex digits that follow it, so the letter after one must lie outside a to f,
    // like the x used here.
    static const std::vector<std::string> texts = {
        "", " ", "plain", "with space", "a:b", "a: b", "a:", "a :", "a #b", "a#b", "#x", "- x", "-x", "? x", "?x",
        ": x", "-", "?", ":", "~", "true", "True", "FALSE", "null", "NULL", "yes", "No", "on", "OFF", "y", "N",
        "12", "-1.5", ".5", "1e3", "0x1F", "0o17", "017", "1_000", "1:30", "2024-01-01", ".inf", "-.Inf", ".NaN",
        "<<", "=", "!tag", "!!str", "'single", "\"double", "`back", "{a", "}a", "[a", "]a", ",a", "&a", "*a", "|a",
        ">a", "@a", "%a", " lead", "trail ", "\ttab", "tab\t", "in\ttab", "a\nb", "a\nb\n", "a\n\n", "a\n\n\n",
        "\n", "\n\n", "\na", "  indented\nnext", "first\n  second", "a\n  \nb", "a\n ", "\tfirst\nsecond",
        "bare\rcr", "cr\r\nlf", "\r", std::string("nul\0x", 5), "bell\x07", "esc\x1b", "del\x7f", "nel\xc2\x85x", "c1\xc2\x9a",
        "ls\xe2\x80\xa8x", "ps\xe2\x80\xa9x", "bom\xef\xbb\xbfx", "nonchar\xef\xbf\xbfx", "quote \" and \\ slash",
        "\\", "\"", "🛬 Landing", "Ünïcödé ☃", "--- doc", "...", "# comment\nline", "x\n---\ny", "a\\nb",
        "ends with colon:\nx", "%YAML 1.1", "'quoted'", "\"quoted\""};
    return texts;
}

Json awkwardConfig()
{
    Json keys = Json::object();
    Json values = Json::array();
    for (const auto& text : awkwardTexts()) {
        keys[text] = text;
        values.push_back(text);
    }
    // The texts appear as map keys, as list items and again inside lists of lists, so that each
    // indentation is met. None of them may be "keys", "values" or "nested", or the loop below
    // would overwrite that entry. Json::array is spelled out because bare braces can also build an
    // object.
    Json config{{"keys", keys}, {"values", values}, {"nested", Json::array({Json::array({values}), keys})}};
    // Keys at the first column meet document markers and directives.
    for (const auto& text : awkwardTexts())
        config[text] = 1;
    return config;
}

// Returns the data as JSON text printed by Python. When a step fails, the result is empty and
// Python's error output, or the reason no file was made, goes to failure.
std::string pyyamlReadBack(const std::string& yaml, QString* failure)
{
    QTemporaryFile file;
    if (!file.open()) {
        *failure = QStringLiteral("no temporary file");
        return {};
    }
    file.write(yaml.data(), static_cast<qint64>(yaml.size()));
    // Python opens the file by name, so the bytes must have left Qt's buffer before it starts. The
    // file is removed when this function returns, after Python has ended.
    file.flush();
    QProcess python;
    // Python's dicts and json.dumps keep insertion order, so the key order survives for the
    // comparison. A date left plain would make json.dumps fail, as safe_load turns it into a date
    // object.
    python.start(QStringLiteral("python3"),
        {QStringLiteral("-c"),
            QStringLiteral("import json, sys, yaml\n"
                           "data = yaml.safe_load(open(sys.argv[1], encoding='utf-8'))\n"
                           "sys.stdout.write(json.dumps(data, ensure_ascii=False))\n"),
            file.fileName()});
    // The wait is in milliseconds and also returns false when Python never started.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        *failure = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    return python.readAllStandardOutput().toStdString();
}

bool pyyamlAvailable()
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        return false;
    // Finding python3 is not enough: the import ends with a non-zero exit code when the yaml
    // module is missing.
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import yaml")});
    return python.waitForFinished(30000) && python.exitCode() == 0;
}

// The json text is parsed to build the input; yaml is the exact output expected, final line break
// included.
struct KnownAnswer {
    const char* name;
    const char* json;
    const char* yaml;
};

} // namespace

// Exact output for the forms of the format, including the keys and texts that
// must be quoted or escaped to read back unchanged.
TEST(YamlWriter, WritesKnownForms)
{
    // Text values on one line stand in double quotes, while keys stay plain unless they would read
    // as something else. A block marked | gives back one final break and |- none, so "a\n\n" fits
    // neither and is quoted. Floats keep a point and a signed exponent, as in 1.0e+20, since a
    // YAML 1.1 reader takes 1e20 for a text. In the json column \n is a JSON escape that the
    // parser resolves; in the yaml column it is a real line break.
    const KnownAnswer cases[] = {
        {"port and rules", R"({"mixed-port":26800,"rules":["MATCH,DIRECT"]})",
            "mixed-port: 26800\nrules:\n  - \"MATCH,DIRECT\"\n"},
        {"empty containers", R"({"a":[],"b":{},"c":""})", "a: []\nb: {}\nc: \"\"\n"},
        {"scalars", R"({"none":null,"t":true,"f":false,"i":-3,"u":18446744073709551615,"d":1.5})",
            "none: null\nt: true\nf: false\ni: -3\nu: 18446744073709551615\nd: 1.5\n"},
        {"floats keep a point", R"({"a":100.0,"b":1e20,"c":2.5e-7,"d":-0.0})",
            "a: 100.0\nb: 1.0e+20\nc: 2.5e-07\nd: -0.0\n"},
        {"literal block with final break", R"({"x":"a\nb\n"})", "x: |\n  a\n  b\n"},
        {"literal block without final break", R"({"x":"a\nb"})", "x: |-\n  a\n  b\n"},
        {"literal block keeps inner blank lines and indentation", R"({"x":"a\n\n  b"})", "x: |-\n  a\n  \n    b\n"},
        {"escaped quote and backslash", R"({"x":"say \"hi\" c:\\tmp"})", "x: \"say \\\"hi\\\" c:\\\\tmp\"\n"},
        {"hosts keys", R"({"hosts":{"*.a.com":"1.2.3.4","a.com":"::1","+.b.com":"2.2.2.2"}})",
            "hosts:\n  \"*.a.com\": \"1.2.3.4\"\n  a.com: \"::1\"\n  +.b.com: \"2.2.2.2\"\n"},
        {"list of maps", R"({"proxies":[{"name":"a","port":1},{"name":"b","opts":{"k":"v"}}]})",
            "proxies:\n  - name: \"a\"\n    port: 1\n  - name: \"b\"\n    opts:\n      k: \"v\"\n"},
        {"nested lists", R"({"l":[[1,2],[],{}]})", "l:\n  - - 1\n    - 2\n  - []\n  - {}\n"},
        {"literal block in a list", R"({"l":["a\nb"],"m":[{"s":"c\nd\n"}]})",
            "l:\n  - |-\n    a\n    b\nm:\n  - s: |\n      c\n      d\n"},
        {"keys the format quotes",
            R"({"":1,"true":1,"null":1,"~":1,"-":1,"- x":1,"? x":1,"a:":1,"a: b":1,"a #b":1," a":1,"12":1,"-1.5":1,".5":1,"{x":1,"%x":1})",
            "\"\": 1\n\"true\": 1\n\"null\": 1\n\"~\": 1\n\"-\": 1\n\"- x\": 1\n\"? x\": 1\n\"a:\": 1\n\"a: b\": 1\n"
            "\"a #b\": 1\n\" a\": 1\n\"12\": 1\n\"-1.5\": 1\n\".5\": 1\n\"{x\": 1\n\"%x\": 1\n"},
        {"keys left plain", R"({"a.com":1,"a:b":1,"a#b":1,"-x":1,"geox-url":1,"x y":1,"1.2.3.4":1})",
            "a.com: 1\na:b: 1\na#b: 1\n-x: 1\ngeox-url: 1\nx y: 1\n1.2.3.4: 1\n"},
        // Keys that start with a tag, quote or reserved character, or that
        // YAML 1.1 reads as a truth value, number, date, merge or value key.
        {"keys quoted beyond the format's list",
            R"({"!x":1,"'x":1,"\"x":1,"`x":1,"yes":1,"No":1,"on":1,"OFF":1,"y":1,"0x1F":1,"1:30":1,"2024-01-01":1,"<<":1,"=":1,"1e3":1})",
            "\"!x\": 1\n\"'x\": 1\n\"\\\"x\": 1\n\"`x\": 1\n\"yes\": 1\n\"No\": 1\n\"on\": 1\n\"OFF\": 1\n\"y\": 1\n"
            "\"0x1F\": 1\n\"1:30\": 1\n\"2024-01-01\": 1\n\"<<\": 1\n\"=\": 1\n\"1e3\": 1\n"},
        {"keys with breaks and control characters", R"({"a\rb":1,"a\nb":1,"a\u0001":1,"a\tb":1})",
            "\"a\\rb\": 1\n\"a\\nb\": 1\n\"a\\x01\": 1\n\"a\tb\": 1\n"},
        // Texts whose literal block would not read back the same.
        {"bare carriage return", R"({"x":"a\rb","z":"a\r\nb\n"})", "x: \"a\\rb\"\nz: \"a\\r\\nb\\n\"\n"},
        {"control characters", R"({"x":"\u0000\u0007\u001b\u007f\u0085\u009a\u2028\u2029\ufeff"})",
            "x: \"\\0\\a\\e\\x7F\\x85\\x9A\\L\\P\\uFEFF\"\n"},
        {"literal block starting with blanks", R"({"x":"  a\nb","z":"\n \tc\nd"})",
            "x: \"  a\\nb\"\nz: \"\\n \tc\\nd\"\n"},
        {"several final line breaks", R"({"x":"a\n\n","w":"\n","z":"a\n\n\n"})",
            "x: \"a\\n\\n\"\nw: \"\\n\"\nz: \"a\\n\\n\\n\"\n"},
        {"line of blanks alone", R"({"x":"a\n  \nb"})", "x: \"a\\n  \\nb\"\n"},
        {"tab and non-ASCII pass through", R"({"x":"a\tb 🛬 ☃"})", "x: \"a\tb 🛬 ☃\"\n"},
        {"document markers", R"({"--- a":1,"...":2,"---":3})", "\"--- a\": 1\n\"...\": 2\n\"---\": 3\n"},
        {"empty root", R"({})", "{}\n"},
    };
    for (const auto& answer : cases) {
        SCOPED_TRACE(answer.name);
        EXPECT_EQ(YamlWriter::write(Json::parse(answer.json)), answer.yaml);
    }
}

TEST(YamlWriter, AwkwardTextsReadBackWithYamlCpp)
{
    const Json config = awkwardConfig();
    const std::string yaml = YamlWriter::write(config);
    const Json back = readBackWithYamlCpp(yaml);
    // Two keys that read back as one would shrink the map, so the sizes are checked first. The
    // loops then name the broken key or value, which the comparison of the whole at the end would
    // bury in a long dump.
    ASSERT_EQ(back.size(), config.size());
    ASSERT_EQ(back["keys"].size(), config["keys"].size());
    for (const auto& [key, value] : config["keys"].items())
        EXPECT_TRUE(back["keys"].contains(key)) << "key " << Json(key).dump() << " in\n" << yaml;
    for (size_t i = 0; i < config["values"].size(); ++i)
        EXPECT_EQ(back["values"][i], config["values"][i]) << "value " << config["values"][i].dump();
    EXPECT_EQ(back, config);
}

TEST(YamlWriter, LargeConfigurationReadsBackWithYamlCppInOrder)
{
    const Json config = test::sampleConfig(1500, 120, 3000);
    const std::string yaml = YamlWriter::write(config);
    // Together these two checks ask for exactly one line break at the end.
    EXPECT_EQ(yaml.back(), '\n');
    EXPECT_NE(yaml.substr(yaml.size() - 2), "\n\n");
    // The map equality of ordered_json compares entries in order: key order is kept.
    EXPECT_EQ(readBackWithYamlCpp(yaml), config);
}

// A YAML 1.1 reader, as far from ours as we can get here: what it reads must
// equal what we wrote, key order included.
TEST(YamlWriter, PyYamlReadsTheSameData)
{
    if (!pyyamlAvailable())
        GTEST_SKIP() << "python3 with PyYAML is not installed";
    Json config = test::sampleConfig(500, 40, 1000);
    // The awkward texts sit under a key here, so even their outermost keys are indented. Keys at
    // the first column are covered by the yaml-cpp test above.
    config["awkward"] = awkwardConfig();
    QString failure;
    const std::string back = pyyamlReadBack(YamlWriter::write(config), &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(Json::parse(back), config);
}

TEST(YamlWriter, RefusesWhatYamlCannotCarry)
{
    // The byte ff occurs nowhere in UTF-8, and c3 opens a two-byte character that is cut off, here
    // in a key. The bytes ed a0 80 would stand for the surrogate U+D800, and c0 af is a two-byte
    // form of the slash, which has to be one byte. The binary value fails for its type, not its
    // bytes.
    EXPECT_THROW(YamlWriter::write(Json{{"x", std::string("bad \xff byte")}}), YamlError);
    EXPECT_THROW(YamlWriter::write(Json{{std::string("\xc3"), 1}}), YamlError);
    EXPECT_THROW(YamlWriter::write(Json{{"x", std::string("\xed\xa0\x80")}}), YamlError) << "surrogate";
    EXPECT_THROW(YamlWriter::write(Json{{"x", std::string("\xc0\xaf")}}), YamlError) << "overlong";
    EXPECT_THROW(YamlWriter::write(Json{{"x", Json::binary({1, 2})}}), YamlError);
}

TEST(YamlWriter, EncodesInTheBackgroundWithTheSameText)
{
    const Json config = test::sampleConfig(50, 5, 50);
    const QString text = QCoro::waitFor(encodeToYaml(config));
    EXPECT_EQ(text.toStdString(), YamlWriter::write(config));

    // QCoro's waitFor never returns from a task that throws: catch inside one.
    auto failure = [](Json config) -> QCoro::Task<bool> {
        try {
            co_await encodeToYaml(std::move(config));
        } catch (const YamlError&) {
            co_return true;
        }
        co_return false;
    };
    EXPECT_TRUE(QCoro::waitFor(failure(Json{{"x", Json::binary({1})}})));
}
