#pragma once

#include "components/CodeLanguage.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextLayout>

namespace vantorel {

// The languages of the names "yaml", "javascript" and "json"; others are left out.
QList<Language> parseLanguageNames(const QStringList& names);

// Line-based highlighting of YAML, JavaScript and JSON in the colours of the
// light editor theme (the same in dark mode). One line is coloured at a time,
// so a large text costs only the lines that are shown; block comments that
// span lines carry their state from one line to the next.
class CodeHighlighter final {
public:
    explicit CodeHighlighter(const QList<Language>& languages);

    // The state at the start of the text; also the state after a line that
    // ends outside any block comment.
    static constexpr int kPlain = 0;

    // Whether a line's colours can depend on the lines before it.
    bool carriesState() const { return m_blockComments; }
    // The colours of one line, given the state at its start; returns the state at its end.
    int highlightLine(const QString& text, int stateBefore, QList<QTextLayout::FormatRange>* formats) const;
    // Only the state at the end of a line, without its colours.
    int stateAfter(const QString& text, int stateBefore) const;

    static QColor rootText() { return QColor(0x38, 0x3a, 0x42); }
    static QColor background() { return QColor(0xfa, 0xfa, 0xfa); }

private:
    struct Rule {
        QRegularExpression pattern;
        QTextCharFormat format;
        int group = 0;
    };
    QList<Rule> m_rules;
    QTextCharFormat m_comment;
    bool m_blockComments = false;
};

} // namespace vantorel
