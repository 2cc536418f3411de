#include "core/YamlWriter.h"

#include <QCoroFuture>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <charconv>
#include <cmath>
#include <regex>
#include <variant>

namespace vantorel {

namespace {

using Json = nlohmann::ordered_json;

// What one pass over a text found out about it.
struct TextScan {
    bool lineBreak = false; // a "\n"
    bool escapes = false; // a character that only an escape sequence can carry
};

// Decodes the UTF-8 sequence at text[i], answers the code point and moves i
// past it. Throws on anything that is not well-formed UTF-8.
char32_t decodeUtf8(const std::string& text, size_t& i)
{
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        throw YamlError("text is not valid UTF-8");
    }
    if (i + length > text.size())
        throw YamlError("text is not valid UTF-8");
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            throw YamlError("text is not valid UTF-8");
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))
        || (cp >= 0xD800 && cp <= 0xDFFF))
        throw YamlError("text is not valid UTF-8");
    i += length;
    return cp;
}

// Outside YAML's printable set, or read as a line break by YAML 1.1 readers,
// or a byte order mark that readers may drop.
bool needsEscape(char32_t cp)
{
    if (cp < 0x20)
        return cp != '\t' && cp != '\n';
    if (cp < 0x7F)
        return false;
    if (cp <= 0x9F)
        return true;
    return cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF || cp == 0xFFFE || cp == 0xFFFF;
}

TextScan scanText(const std::string& text)
{
    TextScan scan;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            ++i;
            continue;
        }
        const char32_t cp = decodeUtf8(text, i);
        if (cp == '\n')
            scan.lineBreak = true;
        else if (needsEscape(cp))
            scan.escapes = true;
    }
    return scan;
}

void appendHex(std::string& out, char32_t cp, int digits)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hex[(cp >> shift) & 0xF];
}

// The text in double quotes. Backslash and double quote always take a
// backslash; with `full`, line breaks and unprintable characters are escaped.
void appendQuoted(std::string& out, const std::string& text, bool full)
{
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
            ++i;
            continue;
        }
        const unsigned char byte = static_cast<unsigned char>(c);
        if (!full || (byte >= 0x20 && byte < 0x7F) || c == '\t') {
            out += c;
            ++i;
            continue;
        }
        const size_t start = i;
        const char32_t cp = decodeUtf8(text, i);
        if (cp != '\n' && !needsEscape(cp)) {
            out.append(text, start, i - start);
            continue;
        }
        switch (cp) {
        case 0x00: out += "\\0"; break;
        case 0x07: out += "\\a"; break;
        case 0x08: out += "\\b"; break;
        case 0x0A: out += "\\n"; break;
        case 0x0B: out += "\\v"; break;
        case 0x0C: out += "\\f"; break;
        case 0x0D: out += "\\r"; break;
        case 0x1B: out += "\\e"; break;
        // yaml-cpp decodes "\\N" to a lone byte; the hexadecimal form reads the same everywhere.
        case 0x85: out += "\\x85"; break;
        case 0x2028: out += "\\L"; break;
        case 0x2029: out += "\\P"; break;
        default:
            if (cp <= 0xFF) {
                out += "\\x";
                appendHex(out, cp, 2);
            } else {
                out += "\\u";
                appendHex(out, cp, 4);
            }
        }
    }
    out += '"';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A literal block gives the text back only when its indentation can be told
// from its first line, its end is not made of several line breaks, and no
// line holds blanks alone (readers disagree on those).
bool literalKeepsText(const std::string& text)
{
    size_t end = text.size();
    if (end > 0 && text[end - 1] == '\n')
        --end;
    if (end > 0 && text[end - 1] == '\n')
        return false;
    bool seenContent = false;
    size_t lineStart = 0;
    while (lineStart <= end) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos || lineEnd > end)
            lineEnd = end;
        if (lineEnd > lineStart) {
            bool blanksOnly = true;
            for (size_t k = lineStart; k < lineEnd && blanksOnly; ++k)
                blanksOnly = isBlank(text[k]);
            if (blanksOnly)
                return false;
            if (!seenContent && isBlank(text[lineStart]))
                return false;
            seenContent = true;
        }
        lineStart = lineEnd + 1;
    }
    return seenContent;
}

// Plain scalars that YAML 1.1 or the YAML 1.2 core schema reads as a number,
// a date, or a merge or value key. Only tried on keys that start like one.
bool readsAsNumberOrDate(const std::string& key)
{
    static const std::regex pattern(
        // YAML 1.1 integers (binary, octal, decimal, hexadecimal, base 60)
        R"(^[-+]?(0b[01_]+|0[0-7_]+|(0|[1-9][0-9_]*)|0x[0-9a-fA-F_]+|[1-9][0-9_]*(:[0-5]?[0-9])+)$)"
        // YAML 1.1 floats
        R"(|^[-+]?([0-9][0-9_]*)?\.[0-9_]*([eE][-+][0-9]+)?$)"
        R"(|^[-+]?[0-9][0-9_]*(:[0-5]?[0-9])+\.[0-9_]*$)"
        R"(|^[-+]?\.(inf|Inf|INF)$|^\.(nan|NaN|NAN)$)"
        // YAML 1.2 core numbers
        R"(|^0o[0-7]+$|^0x[0-9a-fA-F]+$|^[-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?$)"
        // YAML 1.1 timestamps
        R"(|^[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}([Tt ]|$))"
        R"(|^(<<|=)$)",
        std::regex::ECMAScript | std::regex::optimize);
    return std::regex_search(key, pattern);
}

bool isReservedWord(const std::string& key)
{
    static const char* const words[] = {"true", "True", "TRUE", "false", "False", "FALSE", "null", "Null", "NULL",
        "yes", "Yes", "YES", "no", "No", "NO", "on", "On", "ON", "off", "Off", "OFF", "y", "Y", "n", "N", "~", "?",
        ":", "-"};
    if (key.size() > 5)
        return false;
    for (const char* word : words) {
        if (key == word)
            return true;
    }
    return false;
}

// Whether a key must be written in double quotes to be read back as the same text.
bool keyNeedsQuotes(const std::string& key, const TextScan& scan)
{
    if (key.empty() || scan.lineBreak || scan.escapes || isReservedWord(key))
        return true;
    // YAML 1.1 readers end a plain scalar at a tab.
    if (key.find('\t') != std::string::npos)
        return true;
    const char first = key.front();
    if (first == ' ' || key.back() == ' ')
        return true;
    static constexpr std::string_view indicators = "{}[]>,&*#|@%!'\"`";
    if (indicators.find(first) != std::string_view::npos)
        return true;
    if ((first == '-' || first == '?' || first == ':') && key.size() > 1 && isBlank(key[1]))
        return true;
    // Document markers, when the key stands at the first column.
    if (key.starts_with("---") || key.starts_with("..."))
        return true;
    if ((first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.' || first == '<' || first == '=') {
        if (readsAsNumberOrDate(key))
            return true;
    }
    // A colon that ends the key (blanks aside), or that blanks follow.
    size_t last = key.size();
    while (last > 0 && isBlank(key[last - 1]))
        --last;
    if (key[last - 1] == ':')
        return true;
    for (size_t i = 0; i + 1 < key.size(); ++i) {
        if (key[i] == ':' && isBlank(key[i + 1]))
            return true;
        if (isBlank(key[i]) && key[i + 1] == '#')
            return true;
    }
    return false;
}

void appendNumber(std::string& out, const Json& value)
{
    char buffer[32];
    if (value.is_number_unsigned()) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get<std::uint64_t>());
        out.append(buffer, result.ptr);
        return;
    }
    if (value.is_number_integer()) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get<std::int64_t>());
        out.append(buffer, result.ptr);
        return;
    }
    const double number = value.get<double>();
    if (std::isnan(number)) {
        out += ".nan";
        return;
    }
    if (std::isinf(number)) {
        out += number < 0 ? "-.inf" : ".inf";
        return;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    const std::string_view text(buffer, result.ptr - buffer);
    // A float keeps a point so that it reads back as one (YAML 1.1 wants it
    // before an exponent as well).
    const size_t exponent = text.find('e');
    if (text.find('.') != std::string_view::npos) {
        out += text;
    } else if (exponent == std::string_view::npos) {
        out += text;
        out += ".0";
    } else {
        out += text.substr(0, exponent);
        out += ".0";
        out += text.substr(exponent);
    }
}

class Emitter final {
public:
    explicit Emitter(std::string& out)
        : m_out(out)
    {
    }

    void root(const Json& value)
    {
        if (isBlock(value)) {
            block(value, 0, false);
        } else {
            scalar(value, 2);
            m_out += '\n';
        }
    }

private:
    static bool isBlock(const Json& value) { return (value.is_object() || value.is_array()) && !value.empty(); }

    void indent(int count) { m_out.append(static_cast<size_t>(count), ' '); }

    // A non-empty map or list; every line it writes ends in a line break.
    // With `inlineFirst` the first line continues the current one ("- ").
    void block(const Json& value, int depth, bool inlineFirst)
    {
        bool first = true;
        if (value.is_object()) {
            for (const auto& [key, item] : value.items()) {
                if (!first || !inlineFirst)
                    indent(depth);
                first = false;
                writeKey(key);
                if (isBlock(item)) {
                    m_out += ":\n";
                    block(item, depth + 2, false);
                } else {
                    m_out += ": ";
                    scalar(item, depth + 2);
                    m_out += '\n';
                }
            }
            return;
        }
        for (const auto& item : value) {
            if (!first || !inlineFirst)
                indent(depth);
            first = false;
            m_out += "- ";
            if (isBlock(item)) {
                block(item, depth + 2, true);
            } else {
                scalar(item, depth + 2);
                m_out += '\n';
            }
        }
    }

    void writeKey(const std::string& key)
    {
        const TextScan scan = scanText(key);
        if (keyNeedsQuotes(key, scan))
            appendQuoted(m_out, key, true);
        else
            m_out += key;
    }

    // A value that fits on the current line; a literal block continues on
    // lines indented by `depth`. Writes no final line break.
    void scalar(const Json& value, int depth)
    {
        switch (value.type()) {
        case Json::value_t::null:
            m_out += "null";
            return;
        case Json::value_t::boolean:
            m_out += value.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            appendNumber(m_out, value);
            return;
        case Json::value_t::string:
            text(value.get_ref<const std::string&>(), depth);
            return;
        case Json::value_t::object:
            m_out += "{}";
            return;
        case Json::value_t::array:
            m_out += "[]";
            return;
        case Json::value_t::binary:
        case Json::value_t::discarded:
            break;
        }
        throw YamlError("value has no YAML form");
    }

    void text(const std::string& value, int depth)
    {
        if (value.empty()) {
            m_out += "\"\"";
            return;
        }
        const TextScan scan = scanText(value);
        if (scan.lineBreak && !scan.escapes && literalKeepsText(value)) {
            const bool endsInBreak = value.back() == '\n';
            m_out += endsInBreak ? "|" : "|-";
            const size_t end = endsInBreak ? value.size() - 1 : value.size();
            size_t lineStart = 0;
            while (lineStart <= end) {
                size_t lineEnd = value.find('\n', lineStart);
                if (lineEnd == std::string::npos || lineEnd > end)
                    lineEnd = end;
                m_out += '\n';
                indent(depth);
                m_out.append(value, lineStart, lineEnd - lineStart);
                lineStart = lineEnd + 1;
            }
            return;
        }
        appendQuoted(m_out, value, scan.lineBreak || scan.escapes);
    }

    std::string& m_out;
};

} // namespace

std::string YamlWriter::write(const nlohmann::ordered_json& value)
{
    std::string out;
    out.reserve(4096);
    Emitter(out).root(value);
    return out;
}

namespace {

using EncodeOutcome = std::variant<QString, YamlError>;

// The text as the caller shows it: turning megabytes of UTF-8 into a QString
// is work for the worker too.
EncodeOutcome encodeOutcome(const nlohmann::ordered_json& config)
{
    try {
        const std::string text = YamlWriter::write(config);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    } catch (const YamlError& error) {
        return error;
    }
}

} // namespace

QCoro::Task<QString> encodeToYaml(nlohmann::ordered_json config)
{
    // The future is made apart from the co_await: a temporary closure inside
    // the awaited expression is mishandled by GCC 12.
    QFuture<EncodeOutcome> future = QtConcurrent::run(&encodeOutcome, std::move(config));
    co_await QFuture<void>(future);
    EncodeOutcome outcome = future.takeResult();
    if (const auto* error = std::get_if<YamlError>(&outcome))
        throw *error;
    QString text = std::move(std::get<QString>(outcome));
    co_return text;
}

} // namespace vantorel
