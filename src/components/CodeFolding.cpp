#include "components/CodeFolding.h"

#include <QStringList>

namespace vantorel {

namespace {

// Lines looked at past a blank run before a quick test gives up.
constexpr int kLookahead = 64;

int indentOf(const QString& text)
{
    int n = 0;
    while (n < text.size() && (text.at(n) == u' ' || text.at(n) == u'\t'))
        ++n;
    return n;
}

bool isBlank(const QString& text)
{
    return indentOf(text) == text.size();
}

bool isYamlComment(const QString& text)
{
    const int at = indentOf(text);
    return at < text.size() && text.at(at) == u'#';
}

// A mapping key with its value below it: "key:", "- key:", with or without a comment.
bool isKeyWithBlock(const QString& text)
{
    QString line = text;
    const qsizetype hash = line.indexOf(QStringLiteral(" #"));
    if (hash >= 0)
        line.truncate(hash);
    return line.trimmed().endsWith(u':');
}

// Bracket depth through lines, outside strings and comments.
struct BracketScanner {
    bool comments = false;
    bool singleQuotes = false;
    bool inBlockComment = false;

    // Calls `open` and `close` for each bracket of the line.
    template <class Open, class Close> void scan(const QString& text, Open open, Close close)
    {
        QChar quote;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (inBlockComment) {
                if (c == u'*' && i + 1 < text.size() && text.at(i + 1) == u'/') {
                    inBlockComment = false;
                    ++i;
                }
                continue;
            }
            if (!quote.isNull()) {
                if (c == u'\\')
                    ++i;
                else if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'"' || (singleQuotes && (c == u'\'' || c == u'`'))) {
                quote = c;
            } else if (comments && c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'/') {
                return;
            } else if (comments && c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'*') {
                inBlockComment = true;
                ++i;
            } else if (c == u'{' || c == u'[' || c == u'(') {
                open();
            } else if (c == u'}' || c == u']' || c == u')') {
                close();
            }
        }
        // A string does not go on past its line.
    }
};

} // namespace

CodeFolding::CodeFolding(const QList<Language>& languages)
{
    for (Language language : languages) {
        if (language == Language::yaml)
            m_indentation = true;
        else
            m_brackets = true;
        if (language == Language::javaScript)
            m_scriptSyntax = true;
    }
}

bool CodeFolding::mayStartAt(int line, int lineCount, const LineAt& lineAt) const
{
    if (line < 0 || line + 1 >= lineCount)
        return false;
    if (m_brackets) {
        // Open at the end of the line and not closed on the next one.
        BracketScanner scanner { m_scriptSyntax, m_scriptSyntax };
        int depth = 0;
        int lowest = 0;
        scanner.scan(
            lineAt(line), [&] { ++depth; }, [&] { lowest = std::min(lowest, --depth); });
        const int unclosed = depth - lowest;
        if (unclosed > 0 && line + 2 < lineCount) {
            int next = depth;
            int nextLowest = depth;
            scanner.scan(lineAt(line + 1), [&] { ++next; }, [&] { nextLowest = std::min(nextLowest, --next); });
            if (nextLowest > depth - unclosed)
                return true;
        }
    }
    if (m_indentation) {
        const QString head = lineAt(line);
        if (isBlank(head) || isYamlComment(head))
            return false;
        const int indent = indentOf(head);
        const bool keyHead = isKeyWithBlock(head);
        for (int j = line + 1; j < lineCount && j <= line + kLookahead; ++j) {
            const QString text = lineAt(j);
            if (isBlank(text) || isYamlComment(text))
                continue;
            const int at = indentOf(text);
            return at > indent || (keyHead && at == indent && text.at(at) == u'-' && head.at(indent) != u'-');
        }
    }
    return false;
}

std::optional<FoldChunk> CodeFolding::chunkAt(int line, int lineCount, const LineAt& lineAt) const
{
    if (line < 0 || line + 1 >= lineCount)
        return std::nullopt;
    if (m_brackets) {
        if (auto chunk = bracketChunk(line, lineCount, lineAt))
            return chunk;
    }
    if (m_indentation)
        return indentationChunk(line, lineCount, lineAt);
    return std::nullopt;
}

std::optional<FoldChunk> CodeFolding::indentationChunk(int line, int lineCount, const LineAt& lineAt) const
{
    const QString head = lineAt(line);
    if (isBlank(head) || isYamlComment(head))
        return std::nullopt;
    const int indent = indentOf(head);
    // A sequence may sit at its key's own indentation.
    const bool keyHead = isKeyWithBlock(head) && head.at(indent) != u'-';
    int last = line;
    for (int j = line + 1; j < lineCount; ++j) {
        const QString text = lineAt(j);
        if (isBlank(text))
            continue;
        const int at = indentOf(text);
        const bool inside = at > indent || (keyHead && at == indent && text.at(at) == u'-');
        if (!inside) {
            // A comment at the block's level or above ends nothing: it goes
            // with the block only when code of the block follows it.
            if (isYamlComment(text))
                continue;
            break;
        }
        last = j;
    }
    if (last == line)
        return std::nullopt;
    return FoldChunk { line, last };
}

std::optional<FoldChunk> CodeFolding::bracketChunk(int line, int lineCount, const LineAt& lineAt) const
{
    BracketScanner scanner { m_scriptSyntax, m_scriptSyntax };
    int depth = 0;
    int lowest = 0;
    scanner.scan(lineAt(line), [&] { ++depth; }, [&] { lowest = std::min(lowest, --depth); });
    if (depth - lowest <= 0)
        return std::nullopt;
    // The outermost bracket left open on the line closes when the depth falls below it.
    const int target = lowest;
    for (int j = line + 1; j < lineCount; ++j) {
        bool closed = false;
        scanner.scan(lineAt(j), [&] { ++depth; }, [&] {
            if (--depth <= target)
                closed = true;
        });
        if (closed)
            return j >= line + 2 ? std::optional<FoldChunk>(FoldChunk { line, j - 1 }) : std::nullopt;
    }
    return std::nullopt;
}

QList<FoldChunk> CodeFolding::chunksOf(const QString& text) const
{
    const QStringList lines = text.split(u'\n');
    const auto lineAt = [&lines](int n) { return lines.at(n); };
    QList<FoldChunk> out;
    for (int n = 0; n < lines.size(); ++n) {
        if (auto chunk = chunkAt(n, int(lines.size()), lineAt))
            out << *chunk;
    }
    return out;
}

} // namespace vantorel
