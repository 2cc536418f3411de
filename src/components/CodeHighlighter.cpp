/*
 * Colours a line by running a list of regular expressions over it and appending one format range
 * per match. The constructor fills that list from the chosen languages, and its order decides
 * which colour wins. Block comments are handled apart from the rules: highlightLine takes the
 * state at the line's start and returns the state at its end, which the caller passes in for the
 * next line. stateAfter computes the same end state without ranges, so the two must agree.
 */
#include "components/CodeHighlighter.h"

#include <utility>

namespace vantorel {

namespace {

QTextCharFormat colour(const QColor& c, bool italic = false)
{
    QTextCharFormat f;
    f.setForeground(c);
    f.setFontItalic(italic);
    return f;
}

// The light editor theme's roles.
const QColor kComment(0xa0, 0xa1, 0xa7);
const QColor kKeyword(0xa6, 0x26, 0xa4);
const QColor kString(0x50, 0xa1, 0x4f);
const QColor kNumber(0x98, 0x68, 0x01);
const QColor kAttr(0xe4, 0x56, 0x49);
const QColor kLiteral(0x01, 0x84, 0xbb);
const QColor kTitle(0x40, 0x78, 0xf2);

// Returned for a line that ends inside a block comment and handed back as the next line's
// stateBefore; it has to differ from kPlain.
constexpr int kInComment = 1;

QRegularExpression re(const char* pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern));
}

} // namespace

// Keeps the order and any repeats of the names, and accepts two spellings of JavaScript.
QList<Language> parseLanguageNames(const QStringList& names)
{
    QList<Language> out;
    for (const QString& name : names) {
        if (name == u"yaml")
            out << Language::yaml;
        else if (name == u"javascript" || name == u"javaScript")
            out << Language::javaScript;
        else if (name == u"json")
            out << Language::json;
    }
    return out;
}

// The rules of several languages go into one list in the order given, so where ranges overlap a
// later language wins. JavaScript anywhere in the list turns on block comments for the whole text.
CodeHighlighter::CodeHighlighter(const QList<Language>& languages)
    : m_comment(colour(kComment, true))
{
    for (Language language : languages) {
        switch (language) {
        case Language::yaml:
            m_rules << Rule { re(R"(^\s*(?:-\s+)?([^\s#:'"][^#:]*?|"[^"]*"|'[^']*')\s*:(?=\s|$))"), colour(kAttr), 1 }
                    << Rule { re(R"(\b(?:true|false|null|yes|no|on|off|~)\b)"), colour(kLiteral) }
                    << Rule { re(R"((?<![\w.])-?\d+(?:\.\d+)?\b)"), colour(kNumber) }
                    << Rule { re(R"("(?:[^"\\]|\\.)*"|'[^']*')"), colour(kString) }
                    << Rule { re(R"([&*][\w-]+)"), colour(kTitle) }
                    << Rule { re(R"((?:^|\s)#.*$)"), m_comment };
            break;
        case Language::javaScript:
            m_blockComments = true;
            m_rules << Rule { re(R"(\b(?:const|let|var|function|return|if|else|for|while|do|switch|case|break|continue|new|delete|typeof|instanceof|in|of|class|extends|import|export|from|default|try|catch|finally|throw|async|await|yield|this)\b)"), colour(kKeyword) }
                    << Rule { re(R"(\b(?:true|false|null|undefined|NaN|Infinity)\b)"), colour(kLiteral) }
                    << Rule { re(R"(\b\d+(?:\.\d+)?\b)"), colour(kNumber) }
                    << Rule { re(R"(\b([A-Za-z_$][\w$]*)\s*(?=\())"), colour(kTitle), 1 }
                    << Rule { re(R"("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|`(?:[^`\\]|\\.)*`)"), colour(kString) }
                    << Rule { re(R"(//.*$)"), m_comment };
            break;
        case Language::json:
            m_rules << Rule { re(R"(\b(?:true|false|null)\b)"), colour(kLiteral) }
                    << Rule { re(R"(-?\b\d+(?:\.\d+)?(?:[eE][+-]?\d+)?\b)"), colour(kNumber) }
                    << Rule { re(R"("(?:[^"\\]|\\.)*")"), colour(kString) }
                    << Rule { re(R"(("(?:[^"\\]|\\.)*")\s*:)"), colour(kAttr), 1 };
            break;
        }
    }
}

int CodeHighlighter::highlightLine(
    const QString& text, int stateBefore, QList<QTextLayout::FormatRange>* formats) const
{
    // Later ranges win where they overlap: strings over numbers, comments over all.
    const auto add = [formats](qsizetype start, qsizetype length, const QTextCharFormat& format) {
        if (length > 0)
            formats->append(QTextLayout::FormatRange { int(start), int(length), format });
    };
    for (const Rule& rule : std::as_const(m_rules)) {
        auto it = rule.pattern.globalMatch(text);
        while (it.hasNext()) {
            const auto match = it.next();
            add(match.capturedStart(rule.group), match.capturedLength(rule.group), rule.format);
        }
    }
    // Without block comments a line has no effect on the next one, so the incoming state is
    // ignored.
    if (!m_blockComments)
        return kPlain;
    const bool continued = stateBefore == kInComment;
    qsizetype start = continued ? 0 : text.indexOf(u"/*");
    qsizetype searchFrom = continued ? 0 : start + 2;
    while (start >= 0) {
        const qsizetype end = text.indexOf(u"*/", searchFrom);
        if (end < 0) {
            add(start, text.size() - start, m_comment);
            return kInComment;
        }
        add(start, end + 2 - start, m_comment);
        start = text.indexOf(u"/*", end + 2);
        searchFrom = start + 2;
    }
    return kPlain;
}

// Follows the comment marks just as highlightLine does; a change to how one finds them must be
// made in the other, or the colours of later lines will depend on which was called.
int CodeHighlighter::stateAfter(const QString& text, int stateBefore) const
{
    if (!m_blockComments)
        return kPlain;
    // A state other than kInComment counts as plain.
    int state = stateBefore == kInComment ? kInComment : kPlain;
    qsizetype at = 0;
    while (true) {
        if (state == kInComment) {
            const qsizetype end = text.indexOf(u"*/", at);
            if (end < 0)
                return kInComment;
            // Moving past both characters of the mark makes each round advance, so the loop ends.
            at = end + 2;
            state = kPlain;
        } else {
            const qsizetype open = text.indexOf(u"/*", at);
            if (open < 0)
                return kPlain;
            at = open + 2;
            state = kInComment;
        }
    }
}

} // namespace vantorel
