/*
 * Finds the runs of lines that can be folded, by two rules: brackets left open on a line, and
 * deeper indentation below it. The languages given at construction switch the rules on; when both
 * are on, brackets are tried first and indentation answers only if they find nothing. Text is read
 * line by line through callbacks, so a caller need not hold it as one string. For script, a line's
 * meaning depends on the lines above it, so a state passes from the end of each line to the start
 * of the next.
 */
#include "components/CodeFolding.h"

#include <QStringList>

namespace vantorel {

namespace {

// Counts characters, not columns: a tab weighs the same as one space.
int indentOf(const QString& text)
{
    int n = 0;
    while (n < text.size() && (text.at(n) == u' ' || text.at(n) == u'\t'))
        ++n;
    return n;
}

// True for an empty line too, where both counts are 0.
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
    // The hash counts as a comment only after a space, so "key: # note" is cut to "key:" while
    // "a#b:" stays whole.
    QString line = text;
    const qsizetype hash = line.indexOf(QStringLiteral(" #"));
    if (hash >= 0)
        line.truncate(hash);
    return line.trimmed().endsWith(u':');
}

// Bracket depth through lines, outside strings and comments. A block
// comment and a template string go on past their line; the other strings end
// with it.
struct BracketScanner {
    bool comments = false;
    bool singleQuotes = false;
    bool inBlockComment = false;
    bool inTemplate = false;

    // Without script syntax only double-quoted strings are skipped; apostrophes, backquotes and
    // slashes are then ordinary characters, and the state passed in is ignored.
    static BracketScanner startingIn(bool script, int state)
    {
        BracketScanner scanner { script, script };
        scanner.inBlockComment = script && state == CodeFolding::kInComment;
        scanner.inTemplate = script && state == CodeFolding::kInTemplate;
        return scanner;
    }
    int state() const
    {
        return inBlockComment ? CodeFolding::kInComment : inTemplate ? CodeFolding::kInTemplate : CodeFolding::kPlain;
    }

    // Calls `open` and `close` for each bracket of the line.
    template <class Open, class Close> void scan(const QString& text, Open open, Close close)
    {
        // A template string carried over from the line above is resumed as if its backquote had
        // just been read.
        QChar quote = inTemplate ? QChar(u'`') : QChar();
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
                // An escaped character is skipped, so a quote after a backslash does not end the
                // string.
                if (c == u'\\')
                    ++i;
                else if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'"' || (singleQuotes && (c == u'\'' || c == u'`'))) {
                quote = c;
            } else if (comments && c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'/') {
                break;
            } else if (comments && c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'*') {
                inBlockComment = true;
                ++i;
            } else if (c == u'{' || c == u'[' || c == u'(') {
                open();
            } else if (c == u'}' || c == u']' || c == u')') {
                close();
            }
        }
        // Any other quote still open is dropped here, which limits an unclosed string to its own
        // line.
        inTemplate = quote == u'`';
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

int CodeFolding::stateAfter(const QString& line, int stateBefore) const
{
    if (!m_scriptSyntax)
        return kPlain;
    // The brackets don't matter here, only where the line ends: in a comment, in a template string
    // or in plain code.
    BracketScanner scanner = BracketScanner::startingIn(true, stateBefore);
    scanner.scan(line, [] {}, [] {});
    return scanner.state();
}

std::optional<FoldChunk> CodeFolding::chunkAt(int line, int lineCount, const LineAt& lineAt, const StateAt& stateAt) const
{
    // The last line has nothing below it to hide.
    if (line < 0 || line + 1 >= lineCount)
        return std::nullopt;
    if (m_brackets) {
        const int state = m_scriptSyntax && stateAt ? stateAt(line) : kPlain;
        if (auto chunk = bracketChunk(line, lineCount, lineAt, state))
            return chunk;
    }
    if (m_indentation)
        return indentationChunk(line, lineCount, lineAt);
    return std::nullopt;
}

// Must agree with chunkAt on whether a chunk exists. It is cheaper for indentation, as the first
// line of code below decides, but the bracket rule still reads on to the closing bracket.
bool CodeFolding::hasChunkAt(int line, int lineCount, const LineAt& lineAt, const StateAt& stateAt) const
{
    if (line < 0 || line + 1 >= lineCount)
        return false;
    if (m_brackets) {
        const int state = m_scriptSyntax && stateAt ? stateAt(line) : kPlain;
        if (bracketChunk(line, lineCount, lineAt, state))
            return true;
    }
    if (!m_indentation)
        return false;
    // The indentation rule's chunk exists once its first line of code is inside.
    const QString head = lineAt(line);
    if (isBlank(head) || isYamlComment(head))
        return false;
    const int indent = indentOf(head);
    const bool keyHead = isKeyWithBlock(head) && head.at(indent) != u'-';
    for (int j = line + 1; j < lineCount; ++j) {
        const QString text = lineAt(j);
        if (isBlank(text) || isYamlComment(text))
            continue;
        const int at = indentOf(text);
        return at > indent || (keyHead && at == indent && text.at(at) == u'-');
    }
    return false;
}

std::optional<FoldChunk> CodeFolding::indentationChunk(int line, int lineCount, const LineAt& lineAt) const
{
    const QString head = lineAt(line);
    if (isBlank(head) || isYamlComment(head))
        return std::nullopt;
    const int indent = indentOf(head);
    // A sequence may sit at its key's own indentation.
    const bool keyHead = isKeyWithBlock(head) && head.at(indent) != u'-';
    // Moves only on code inside the block, so blank lines and comments trailing the block stay
    // outside the fold.
    int last = line;
    for (int j = line + 1; j < lineCount; ++j) {
        const QString text = lineAt(j);
        // A comment, at any depth, goes with the block only when code of the
        // block follows it.
        if (isBlank(text) || isYamlComment(text))
            continue;
        const int at = indentOf(text);
        const bool inside = at > indent || (keyHead && at == indent && text.at(at) == u'-');
        if (!inside)
            break;
        last = j;
    }
    if (last == line)
        return std::nullopt;
    return FoldChunk { line, last };
}

std::optional<FoldChunk> CodeFolding::bracketChunk(int line, int lineCount, const LineAt& lineAt, int stateBefore) const
{
    BracketScanner scanner = BracketScanner::startingIn(m_scriptSyntax, stateBefore);
    int depth = 0;
    int lowest = 0;
    // The lowest depth sets aside brackets closed from earlier lines: "} else {" goes to -1 and
    // back to 0, so one bracket is still open though the depth is 0.
    scanner.scan(lineAt(line), [&] { ++depth; }, [&] { lowest = std::min(lowest, --depth); });
    if (depth - lowest <= 0)
        return std::nullopt;
    // The outermost bracket left open on the line closes when the depth falls below it.
    const int target = lowest;
    for (int j = line + 1; j < lineCount; ++j) {
        // Stays set even if the same line opens another bracket after the closing one.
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
    QList<int> states;
    states.reserve(lines.size());
    int state = kPlain;
    for (const QString& line : lines) {
        // Stored before the line is read, so each entry is the state at the start of its line.
        states.append(state);
        state = stateAfter(line, state);
    }
    const auto stateAt = [&states](int n) { return states.at(n); };
    QList<FoldChunk> out;
    // Each line is asked separately, so nested chunks are listed too, in order of their first
    // line.
    for (int n = 0; n < lines.size(); ++n) {
        if (auto chunk = chunkAt(n, int(lines.size()), lineAt, stateAt))
            out << *chunk;
    }
    return out;
}

} // namespace vantorel
