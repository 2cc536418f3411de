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

QRegularExpression re(const char* pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern));
}

} // namespace

CodeHighlighter::CodeHighlighter(QTextDocument* document, QList<Language> languages)
    : QSyntaxHighlighter(document)
    , m_comment(colour(kComment, true))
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

void CodeHighlighter::highlightBlock(const QString& text)
{
    // Later rules win where they overlap: strings over numbers, comments over all.
    for (const Rule& rule : std::as_const(m_rules)) {
        auto it = rule.pattern.globalMatch(text);
        while (it.hasNext()) {
            const auto match = it.next();
            setFormat(int(match.capturedStart(rule.group)), int(match.capturedLength(rule.group)), rule.format);
        }
    }
    setCurrentBlockState(0);
    if (!m_blockComments)
        return;
    qsizetype start = previousBlockState() == 1 ? 0 : text.indexOf(u"/*");
    while (start >= 0) {
        const qsizetype end = text.indexOf(u"*/", start + (previousBlockState() == 1 && start == 0 ? 0 : 2));
        if (end < 0) {
            setFormat(int(start), int(text.size() - start), m_comment);
            setCurrentBlockState(1);
            return;
        }
        setFormat(int(start), int(end + 2 - start), m_comment);
        start = text.indexOf(u"/*", end + 2);
    }
}

} // namespace vantorel
