#pragma once

#include "model/Enums.h"

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace vantorel {

// Line-based highlighting of YAML, JavaScript and JSON in the colours of the
// light editor theme (the same in dark mode). Block comments and strings that
// span lines carry their state to the next block.
class CodeHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CodeHighlighter)

public:
    CodeHighlighter(QTextDocument* document, QList<Language> languages);

    static QColor rootText() { return QColor(0x38, 0x3a, 0x42); }
    static QColor background() { return QColor(0xfa, 0xfa, 0xfa); }

protected:
    void highlightBlock(const QString& text) override;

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
