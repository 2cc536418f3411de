#pragma once

#include "components/RichText.h"

#include <QColor>
#include <QString>

class QTextDocument;

namespace vantorel::richtext {

// The colours and sizes the account-service texts are drawn with.
struct RichStyle {
    QColor text { Qt::black }; // on-surface
    QColor primary { Qt::blue };
    QColor codeBackground { Qt::lightGray }; // surface container
    QString monoFamily { QStringLiteral("JetBrains Mono") };
    double scale = 1; // the effective text scale
};

// The text laid out as a document in its form, with the base style (line
// height 1.5) on every block and, for Markdown, the style sheet of headings,
// links, code and block quotes. Remote images are named through the app's
// image provider, so they load through its proxy choice and size limit.
void buildRichDocument(QTextDocument& document, ContentKind kind, const QString& text, const RichStyle& style);

// The same document as Qt rich text, for a Text or TextEdit in RichText form.
QString richDocumentHtml(ContentKind kind, const QString& text, const RichStyle& style);

} // namespace vantorel::richtext
