/*
 * Turns a text and its style into Qt rich text that is kept ready in m_display. Each property
 * setter skips an equal value, stores a new one and calls rebuild(), which picks the form, builds
 * the markup and emits changed(). While QML is still creating the object, rebuild() returns at
 * once, so the stored values are first used in componentComplete().
 */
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
    if (color == m_style.primary)
        return;
    m_style.primary = color;
    rebuild();
}

void RichContent::setTextColor(const QColor& color)
{
    if (color == m_style.text)
        return;
    m_style.text = color;
    rebuild();
}

void RichContent::setCodeBackground(const QColor& color)
{
    if (color == m_style.codeBackground)
        return;
    m_style.codeBackground = color;
    rebuild();
}

void RichContent::setTextScale(double scale)
{
    if (qFuzzyCompare(scale, m_style.scale))
        return;
    m_style.scale = scale;
    rebuild();
}

void RichContent::componentComplete()
{
    // Must be set before the call, or rebuild() would return without building.
    m_complete = true;
    rebuild();
}

void RichContent::rebuild()
{
    // m_complete starts as true, so an object made in C++ without classBegin() rebuilds on each
    // effective change.
    if (!m_complete)
        return;
    // Oversized texts are shown as plain text, cut, never parsed as markup.
    const bool tooLarge = m_text.size() > richtext::kMaxRichTextLength;
    const QString text = tooLarge ? m_text.left(richtext::kMaxRichTextLength) : m_text;
    const auto kind = tooLarge ? richtext::ContentKind::plain : richtext::detectContentKind(text);
    m_kind = kind == richtext::ContentKind::html ? Kind::Html
        : kind == richtext::ContentKind::markdown    ? Kind::Markdown
                                                     : Kind::Plain;
    m_display = richtext::richDocumentHtml(kind, text, m_style);
    Q_EMIT changed();
}

} // namespace vantorel
