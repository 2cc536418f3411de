#pragma once

#include "model/Enums.h"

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
// indented deeper than it (blank and comment lines go with the block).
// JavaScript and JSON: a bracket opened on a line and closed on a later one,
// more than one line further down; the closing line stays shown. Strings and
// comments do not count. The lines are read through `lineAt`, so a large
// document is only read as far as a chunk reaches.
class CodeFolding final {
public:
    using LineAt = std::function<QString(int)>;

    CodeFolding() = default;
    explicit CodeFolding(const QList<Language>& languages);

    bool enabled() const { return m_indentation || m_brackets; }

    // Whether a chunk may start on the line: a quick test of the line and the
    // next one, for the gutter's markers.
    bool mayStartAt(int line, int lineCount, const LineAt& lineAt) const;
    // The chunk that starts on the line, read as far as it reaches.
    std::optional<FoldChunk> chunkAt(int line, int lineCount, const LineAt& lineAt) const;

    // Every chunk of a text, in order of their first lines.
    QList<FoldChunk> chunksOf(const QString& text) const;

private:
    std::optional<FoldChunk> indentationChunk(int line, int lineCount, const LineAt& lineAt) const;
    std::optional<FoldChunk> bracketChunk(int line, int lineCount, const LineAt& lineAt) const;

    bool m_indentation = false;
    bool m_brackets = false;
    // JavaScript's single-quoted and template strings and its comments.
    bool m_scriptSyntax = false;
};

} // namespace vantorel
