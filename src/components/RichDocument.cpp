#include "components/RichDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace vantorel::richtext {

namespace {

constexpr double kBaseSize = 15;
constexpr double kLineHeightPercent = 150;

// Server texts load images from https addresses only, through the image
// provider; an inline data image stays; any other name (a local file, a
// resource, plain http) is dropped so the text cannot reach it.
QString imageProviderName(const QString& name)
{
    const QString scheme = QUrl(name).scheme().toLower();
    if (scheme == u"data"_s)
        return name;
    if (scheme != u"https"_s)
        return u"data:,"_s;
    return u"image://vantorel/"_s + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// Applies `apply` to the char format of every fragment of the block; the
// fragments are read first, since a new format may merge them.
template <class F> void forEachFragment(const QTextBlock& block, F&& apply)
{
    struct Span {
        int position;
        int length;
        QTextCharFormat format;
    };
    QList<Span> spans;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid())
            spans.append({ fragment.position(), fragment.length(), fragment.charFormat() });
    }
    for (Span& span : spans) {
        if (!apply(span.format))
            continue;
        QTextCursor cursor(block);
        cursor.setPosition(span.position);
        cursor.setPosition(span.position + span.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(span.format);
    }
}

void styleMarkdownBlock(const QTextBlock& block, const RichStyle& style)
{
    const QTextBlockFormat blockFormat = block.blockFormat();
    const int heading = blockFormat.headingLevel();
    const bool codeBlock = blockFormat.hasProperty(QTextFormat::BlockCodeFence)
        || blockFormat.hasProperty(QTextFormat::BlockCodeLanguage) || blockFormat.nonBreakableLines();
    const bool quote = blockFormat.hasProperty(QTextFormat::BlockQuoteLevel)
        && blockFormat.intProperty(QTextFormat::BlockQuoteLevel) > 0;

    QTextBlockFormat newBlock = blockFormat;
    // The heading's own sizes replace Qt's: an <h1> read back from the
    // exported rich text would scale the text once more.
    newBlock.setHeadingLevel(0);
    if (codeBlock) {
        newBlock.setBackground(style.codeBackground);
    } else if (quote) {
        QColor fill = style.primary;
        fill.setAlphaF(0.05f);
        newBlock.setBackground(fill);
        // Qt's rich text has no padding and no one-sided border: the margins
        // stand in for the padding.
        newBlock.setLeftMargin(12 * blockFormat.intProperty(QTextFormat::BlockQuoteLevel));
        newBlock.setRightMargin(12);
        newBlock.setIndent(0);
        newBlock.setTopMargin(4);
        newBlock.setBottomMargin(4);
    }
    QTextCursor(block).setBlockFormat(newBlock);

    forEachFragment(block, [&](QTextCharFormat& format) {
        if (format.isImageFormat())
            return false;
        format.setForeground(style.text);
        if (heading >= 1 && heading <= 3) {
            static constexpr double kHeadingSize[] = { 20, 18, 16 };
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            format.setProperty(QTextFormat::FontPixelSize, int(kHeadingSize[heading - 1] * style.scale + 0.5));
            format.setFontWeight(heading == 3 ? QFont::DemiBold : QFont::Bold);
        }
        if (format.isAnchor()) {
            format.setForeground(style.primary);
            format.setFontUnderline(true);
        } else if (codeBlock || format.fontFixedPitch()) {
            format.setFontFamilies({ style.monoFamily });
            format.setFontFixedPitch(true);
            if (!codeBlock) {
                format.setForeground(style.primary);
                format.setBackground(style.codeBackground);
            }
        }
        return true;
    });
}

} // namespace

void buildRichDocument(QTextDocument& document, ContentKind kind, const QString& text, const RichStyle& style)
{
    QFont font = document.defaultFont();
    font.setPixelSize(int(kBaseSize * style.scale + 0.5));
    document.setDefaultFont(font);
    switch (kind) {
    case ContentKind::html:
        document.setHtml(text);
        break;
    case ContentKind::markdown:
        document.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
        break;
    case ContentKind::plain:
        document.setHtml(linksToHtml(findLinks(text), style.primary));
        break;
    }
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
        QTextCursor(block).setBlockFormat(format);
        if (kind == ContentKind::markdown)
            styleMarkdownBlock(block, style);
        forEachFragment(block, [](QTextCharFormat& format) {
            if (!format.isImageFormat())
                return false;
            QTextImageFormat image = format.toImageFormat();
            const QString name = imageProviderName(image.name());
            if (name == image.name())
                return false;
            image.setName(name);
            format = image;
            return true;
        });
    }
}

QString richDocumentHtml(ContentKind kind, const QString& text, const RichStyle& style)
{
    QTextDocument document;
    buildRichDocument(document, kind, text, style);
    return document.toHtml();
}

} // namespace vantorel::richtext
