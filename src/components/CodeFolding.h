#pragma once

#include "components/CodeLanguage.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vantorel {

// A foldable chunk of a text: its first line stays shown, the lines after it
// up to `last` (line numbers from 0) are hidden when it is folded.
struct FoldChunk {
    int head = 0;
    int last = 0;
    friend bool operator==(const FoldChunk&, const FoldChunk&) = default;
};

// Where the chunks of a text lie. YAML: a line whose following lines are
// indented deeper than it, up to the last such line that is not a comment
// (blank and comment lines between go with the block). JavaScript and JSON: a
// bracket opened on a line and closed on a later one, more than one line
// further down; the closing line stays shown. Strings, template strings and
// comments do not count, also where they span lines. The lines are read
// through `lineAt`, so a large document is only read as far as a chunk
// reaches. The gutter's marker and the fold use this one rule.
class CodeFolding final {
public:
    using LineAt = std::function<QString(int)>;
    // Whether a line starts inside a block comment or a template string
    // (kPlain, kInComment, kInTemplate), as stateAfter carries it down.
    using StateAt = std::function<int(int)>;
    static constexpr int kPlain = 0;
    static constexpr int kInComment = 1;
    static constexpr int kInTemplate = 2;

    CodeFolding() = default;
    explicit CodeFolding(const QList<Language>& languages);

    bool enabled() const { return m_indentation || m_brackets; }
    // Whether a line's chunk depends on the lines above it (stateAt is read).
    bool carriesState() const { return m_scriptSyntax; }
    // The state at the end of a line that starts in the given one.
    int stateAfter(const QString& line, int stateBefore) const;

    // The chunk that starts on the line, read as far as it reaches. Without
    // stateAt every line starts outside comments and strings.
    std::optional<FoldChunk> chunkAt(int line, int lineCount, const LineAt& lineAt, const StateAt& stateAt = {}) const;
    // Whether chunkAt finds one, for the gutter's marker: an indented block
    // is known from its first line of code, a bracket only once it closes.
    bool hasChunkAt(int line, int lineCount, const LineAt& lineAt, const StateAt& stateAt = {}) const;

    // Every chunk of a text, in order of their first lines.
    QList<FoldChunk> chunksOf(const QString& text) const;

private:
    std::optional<FoldChunk> indentationChunk(int line, int lineCount, const LineAt& lineAt) const;
    std::optional<FoldChunk> bracketChunk(int line, int lineCount, const LineAt& lineAt, int stateBefore) const;

    bool m_indentation = false;
    bool m_brackets = false;
    // JavaScript's single-quoted and template strings and its comments.
    bool m_scriptSyntax = false;
};

} // namespace vantorel
