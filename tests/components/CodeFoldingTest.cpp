// Where the code editor's foldable chunks lie: a table of texts with the
// chunks each must give, and the gutter's quick test agreeing with them.
#include "components/CodeFolding.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the table. The chunks hold zero-based line numbers: head is the line that stays in
// view, last is the final line hidden under it.
struct ChunkCase {
    // Names the row in the trace of a failure; the folding never sees it.
    const char* name;
    Language language;
    // UTF-8 text whose lines are parted by \n. A text that ends in \n has one more, empty, line in
    // the gutter check below.
    const char* text;
    // Compared as a list, so the order counts: in the nested YAML row the outer { 0, 3 } comes
    // before the inner { 1, 2 }.
    QList<FoldChunk> chunks;
};

const ChunkCase kCases[] = {
    { "yaml key with an indented block", Language::yaml, "a:\n  b: 1\n  c: 2\nd: 3", { { 0, 2 } } },
    { "yaml nested blocks", Language::yaml, "a:\n  b:\n    c: 1\n  d: 2\n", { { 0, 3 }, { 1, 2 } } },
    { "yaml sequence items with their fields", Language::yaml,
        "proxies:\n  - name: a\n    type: ss\n  - name: b\n    type: ss\nrules: []",
        { { 0, 4 }, { 1, 2 }, { 3, 4 } } },
    { "yaml sequence at the key's own indentation", Language::yaml, "rules:\n- A\n- B\nmode: rule",
        { { 0, 2 } } },
    { "yaml blank lines inside a block, not after it", Language::yaml, "a:\n  b: 1\n\n  c: 2\n\nd: 1",
        { { 0, 3 } } },
    { "yaml comment in a block; a trailing comment stays out", Language::yaml,
        "a:\n  # note\n  b: 1\n# next\nd: 1", { { 0, 2 } } },
    { "yaml flat keys fold nothing", Language::yaml, "a: 1\nb: 2\n  \n# c:\n", {} },
    { "yaml comment line is not a head", Language::yaml, "# a:\n  b: 1\n", {} },
    { "json object over several lines", Language::json, "{\n  \"a\": 1,\n  \"b\": [\n    1,\n    2\n  ]\n}",
        { { 0, 5 }, { 2, 4 } } },
    { "json pair over two lines has nothing to hide", Language::json, "{\n}", {} },
    { "json pair on one line", Language::json, "{ \"a\": [1, 2] }\n{\n}", {} },
    { "json brackets in strings do not count", Language::json, "{\n  \"a\": \"}{[\",\n  \"b\": 1\n}",
        { { 0, 2 } } },
    { "json unclosed bracket folds nothing", Language::json, "[\n  1,\n  2\n", {} },
    { "javascript function body, the closing line stays", Language::javaScript,
        "function main(config) {\n  const a = 1;\n  return a;\n}\n", { { 0, 2 } } },
    { "javascript else keeps its own chunk", Language::javaScript,
        "if (a) {\n  x();\n  y();\n} else {\n  z();\n  w();\n}", { { 0, 2 }, { 3, 5 } } },
    { "javascript outermost bracket left open on the line", Language::javaScript,
        "call(a, {\n  b: 1,\n  c: 2\n})", { { 0, 2 } } },
    { "javascript brackets in comments and strings", Language::javaScript,
        "f({\n  // }\n  a: '}',\n  /* } */ b: `)`,\n})\n", { { 0, 3 } } },
    { "javascript block comment across lines", Language::javaScript,
        "g({\n  /* }\n  } */\n  a: 1,\n})", { { 0, 3 } } },
    { "javascript brackets inside a block comment fold nothing", Language::javaScript,
        "/*\nf({\n  a: 1,\n  b: 2\n})\n*/\nx();", {} },
    { "javascript brackets inside a template string fold nothing", Language::javaScript,
        "const s = `\n  f({\n    a,\n    b\n  })\n`;\n", {} },
    { "javascript template string across lines inside a chunk", Language::javaScript,
        "f({\n  a: `}\n  )`,\n  b: 1,\n})", { { 0, 3 } } },
    { "javascript bracket never closed", Language::javaScript, "f({\n  a: 1,\n  b: 2\n", {} },
    { "yaml key with only a comment under it", Language::yaml, "a:\n  # note\nb: 1", {} },
    { "yaml key, a comment, then its block", Language::yaml, "a:\n# note\n  b: 1\nc: 2", { { 0, 2 } } },
};

TEST(CodeFolding, ChunksOfTexts)
{
    for (const ChunkCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const CodeFolding folding({ c.language });
        const QString text = QString::fromUtf8(c.text);
        const QList<FoldChunk> chunks = folding.chunksOf(text);
        QStringList shown;
        for (const FoldChunk& chunk : chunks)
            shown << QString::number(chunk.head) + u'-' + QString::number(chunk.last);
        // The chunks found are written out as head-last pairs, such as "0-3 1-2", because the
        // plain comparison would not show them readably.
        EXPECT_EQ(chunks, c.chunks) << shown.join(u' ').toStdString();

        // The gutter marks the lines that start a chunk, and only those.
        const QStringList lines = text.split(u'\n');
        const auto lineAt = [&lines](int n) { return lines.at(n); };
        // Entry n is the state in force before line n, so the list begins with the plain state and
        // ends one entry longer than the lines. A line inside a block comment or a template string
        // can be judged only with this state.
        QList<int> states { CodeFolding::kPlain };
        for (const QString& line : lines)
            states << folding.stateAfter(line, states.last());
        const auto stateAt = [&states](int n) { return states.at(n); };
        for (int line = 0; line < lines.size(); ++line) {
            // Only the heads matter here: a line inside a chunk that starts none of its own must
            // give false.
            const bool starts = std::any_of(c.chunks.begin(), c.chunks.end(), [line](const FoldChunk& chunk) { return chunk.head == line; });
            // Both calls get single lines and states through callbacks, without the whole text,
            // and must still agree with chunksOf on every line.
            EXPECT_EQ(folding.hasChunkAt(line, int(lines.size()), lineAt, stateAt), starts) << "line " << line;
            EXPECT_EQ(folding.chunkAt(line, int(lines.size()), lineAt, stateAt).has_value(), starts) << "line " << line;
        }
    }
}

TEST(CodeFolding, NoLanguageFoldsNothing)
{
    // Built without a language, folding is off, even for a text that would fold as YAML or as
    // JSON.
    const CodeFolding folding;
    EXPECT_FALSE(folding.enabled());
    EXPECT_TRUE(folding.chunksOf(u"a:\n  b: 1\n{\n\n}"_s).isEmpty());
}

// The chunk of the top key of a large configuration reaches its last line.
TEST(CodeFolding, ChunkOfALargeBlockReachesItsEnd)
{
    QStringList lines { u"proxies:"_s };
    for (int i = 0; i < 20000; ++i)
        lines << u"  - name: n"_s + QString::number(i) << u"    type: ss"_s;
    lines << u"rules:"_s << u"  - MATCH,DIRECT"_s;
    const CodeFolding folding({ Language::yaml });
    const auto lineAt = [&lines](int n) { return lines.at(n); };
    // The states are left out of this call, and the YAML chunk is found from the lines alone.
    const auto chunk = folding.chunkAt(0, int(lines.size()), lineAt);
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->last, 40000);
    // A block that runs to the end of the text closes at the last line; that last line has nothing
    // under it and so starts no chunk.
    EXPECT_EQ(folding.chunkAt(40001, int(lines.size()), lineAt), (FoldChunk { 40001, 40002 }));
    EXPECT_FALSE(folding.chunkAt(40002, int(lines.size()), lineAt));
}

} // namespace
