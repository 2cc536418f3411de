#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Texts from the account service and names from profiles: form detection,
// link finding, safe link opening, data-URI images and emoji runs.
namespace vantorel::richtext {

enum class ContentKind { html, markdown, plain };

// Untrusted HTML, Markdown and SVG texts beyond this size are not rendered.
inline constexpr qsizetype kMaxRichTextLength = 256 * 1024;
inline constexpr qsizetype kMaxSvgBytes = 512 * 1024;

ContentKind detectContentKind(const QString& text);

struct TextRun {
    QString text;
    bool special = false; // a link, or an emoji run
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Plain text cut into text and links; trailing punctuation stays text.
QList<TextRun> findLinks(const QString& text);

// The address a link text opens: trimmed, "www." given "https://", and only
// http and https accepted (other schemes would hand account-service content
// to arbitrary URL handlers).
std::optional<QUrl> linkTarget(const QString& text);

// The bytes of the first "base64," payload of a data URI; none when absent or invalid.
std::optional<QByteArray> decodeDataUriImage(const QString& text);

// Text split into emoji runs (special) and the text between them.
QList<TextRun> splitEmoji(const QString& text);

// Rich text (Qt's HTML subset) of the runs: links as underlined anchors in
// `linkColor`, emoji runs in `emojiFamily`, everything else escaped.
QString linksToHtml(const QList<TextRun>& runs, const QColor& linkColor);
QString emojiToHtml(const QList<TextRun>& runs, const QString& emojiFamily);

} // namespace vantorel::richtext
