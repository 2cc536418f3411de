#include "components/RichContent.h"

#include "components/RichText.h"

namespace vantorel {

RichContent::RichContent(QObject* parent)
    : QObject(parent)
{
}

void RichContent::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    rebuild();
}

void RichContent::setLinkColor(const QColor& color)
{
    if (color == m_linkColor)
        return;
    m_linkColor = color;
    rebuild();
}

void RichContent::rebuild()
{
    // Oversized texts are shown as plain text, cut, never parsed as markup.
    const bool tooLarge = m_text.size() > richtext::kMaxRichTextLength;
    const QString text = tooLarge ? m_text.left(richtext::kMaxRichTextLength) : m_text;
    const auto kind = tooLarge ? richtext::ContentKind::plain : richtext::detectContentKind(text);
    switch (kind) {
    case richtext::ContentKind::html:
        m_kind = Kind::Html;
        m_display = text;
        break;
    case richtext::ContentKind::markdown:
        m_kind = Kind::Markdown;
        m_display = text;
        break;
    case richtext::ContentKind::plain:
        m_kind = Kind::Plain;
        m_display = richtext::linksToHtml(richtext::findLinks(text), m_linkColor);
        break;
    }
    Q_EMIT changed();
}

} // namespace vantorel
