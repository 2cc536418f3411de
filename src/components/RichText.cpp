/*
 * Recognises the form of a text and cuts it into runs for display. detectContentKind() chooses
 * between HTML, Markdown and plain text. findLinks() and splitEmoji() return runs in text order,
 * which linksToHtml() and emojiToHtml() turn into escaped markup. The flag special means a link in
 * the first pair and an emoji in the second, so the runs of one must not go to the writer of the
 * other.
 */
#include "components/RichText.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace vantorel::richtext {

namespace {

const QRegularExpression& htmlPattern()
{
    // The tag name must directly follow the bracket, so "a < b" is not taken for HTML, and the
    // word boundary keeps a longer unknown name from matching a shorter tag.
    static const QRegularExpression re(
        u"<(h[1-6]|p|br|ul|ol|li|div|span|strong|b|em|i|a|img|table|thead|tbody|tr|th|td|blockquote|pre|code|hr)\\b"_s,
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& markdownPattern()
{
    // MultilineOption lets ^ match at each line start, so a heading or list item on a later line
    // counts too.
    static const QRegularExpression re(u"^#{1,6}\\s|^\\*{1,3}[^*]|\\*\\*[^*]+\\*\\*|__[^_]+__|^\\s*[-*+]\\s|^\\d+\\.\\s"
                                       "|\\[.+?\\]\\(.+?\\)|```|`[^`]+`"_s,
        QRegularExpression::MultilineOption);
    return re;
}

const QRegularExpression& linkPattern()
{
    // Ideographs and full-width punctuation end a link, since Chinese text may follow it without a
    // space. ASCII marks such as a full stop can still be inside the match; findLinks() trims them
    // from its end.
    static const QRegularExpression re(u"(?:https?://|www\\.)[^\\s\\x{4e00}-\\x{9fff}，。、；：！？（）【】「」“”\"<>]+"_s,
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isTrailingPunctuation(QChar c)
{
    return QStringView(u".,;:!?)]}>").contains(c);
}

bool isRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

bool isSkinTone(char32_t c)
{
    return c >= 0x1F3FB && c <= 0x1F3FF;
}

// Code points drawn as emoji (pictographs and the symbol blocks that hold emoji).
bool isPictograph(char32_t c)
{
    // Regional indicators lie inside the first range but are taken out, so a joiner in
    // splitEmoji() cannot pull half a flag into a sequence.
    return (c >= 0x1F000 && c <= 0x1FAFF && !isRegionalIndicator(c)) || (c >= 0x2600 && c <= 0x27BF)
        || (c >= 0x2300 && c <= 0x23FF) || (c >= 0x2B05 && c <= 0x2B55) || (c >= 0x2194 && c <= 0x21AA)
        || (c >= 0x25AA && c <= 0x25FE) || c == 0x00A9 || c == 0x00AE || c == 0x203C || c == 0x2049
        || c == 0x2122 || c == 0x2139 || c == 0x24C2 || c == 0x2934 || c == 0x2935 || c == 0x3030 || c == 0x303D
        || c == 0x3297 || c == 0x3299;
}

} // namespace

ContentKind detectContentKind(const QString& text)
{
    // HTML is tested first, so a text with both a known tag and Markdown marks is treated as HTML.
    if (htmlPattern().match(text).hasMatch())
        return ContentKind::html;
    if (markdownPattern().match(text).hasMatch())
        return ContentKind::markdown;
    return ContentKind::plain;
}

QList<TextRun> findLinks(const QString& text)
{
    QList<TextRun> runs;
    qsizetype last = 0;
    auto it = linkPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        QString link = m.captured();
        qsizetype cut = link.size();
        // A match of 20 characters ending in ")." gives cut = 18: the first 18 become the link and
        // the last 2 a plain run.
        while (cut > 0 && isTrailingPunctuation(link[cut - 1]))
            --cut;
        if (m.capturedStart() > last)
            runs.append({ text.mid(last, m.capturedStart() - last), false });
        if (cut > 0)
            runs.append({ link.left(cut), true });
        if (cut < link.size())
            runs.append({ link.mid(cut), false });
        last = m.capturedEnd();
    }
    if (last < text.size())
        runs.append({ text.mid(last), false });
    // Neighbouring plain runs read as one.
    QList<TextRun> merged;
    for (const TextRun& run : std::as_const(runs)) {
        if (!merged.isEmpty() && !run.special && !merged.last().special)
            merged.last().text += run.text;
        else
            merged.append(run);
    }
    return merged;
}

std::optional<QUrl> linkTarget(const QString& text)
{
    QString t = text.trimmed();
    if (t.startsWith(u"www."_s))
        t.prepend(u"https://"_s);
    const QUrl url(t, QUrl::StrictMode);
    // Ordinary words can parse as a valid relative URL, so a host is required as well.
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http"_s && scheme != u"https"_s)
        return std::nullopt;
    return url;
}

std::optional<QByteArray> decodeDataUriImage(const QString& text)
{
    // Only the part after "base64," is read; the media type before it is not checked here. One
    // invalid character fails the whole decode instead of yielding partial bytes.
    static const QRegularExpression re(u"base64,(.*)"_s);
    const auto m = re.match(text);
    if (!m.hasMatch() || m.capturedLength(1) == 0)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(m.captured(1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

QList<TextRun> splitEmoji(const QString& text)
{
    // Works on code points, so an emoji that takes two UTF-16 units is one element and the indices
    // below count code points.
    const QList<uint> cps = text.toUcs4();
    QList<TextRun> runs;
    const auto append = [&](const QString& piece, bool emoji) {
        if (!runs.isEmpty() && runs.last().special == emoji)
            runs.last().text += piece;
        else
            runs.append({ piece, emoji });
    };
    const auto str = [&](qsizetype from, qsizetype to) {
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData() + from), to - from);
    };
    qsizetype i = 0;
    const qsizetype n = cps.size();
    while (i < n) {
        const char32_t c = cps[i];
        // end stays at i when no emoji starts here; the loop then adds one code point as plain
        // text and moves on.
        qsizetype end = i;
        if ((c == u'#' || c == u'*' || (c >= u'0' && c <= u'9'))) {
            // A keycap is a base character, an optional variation selector and U+20E3. "1",
            // U+FE0F, U+20E3 gives end = i + 3, while a bare "1" stays plain.
            qsizetype j = i + 1;
            if (j < n && cps[j] == 0xFE0F)
                ++j;
            if (j < n && cps[j] == 0x20E3)
                end = j + 1;
        } else if (isRegionalIndicator(c)) {
            // Two regional indicators form one flag; a single one is left as plain text.
            end = (i + 1 < n && isRegionalIndicator(cps[i + 1])) ? i + 2 : i;
        } else if (isPictograph(c)) {
            qsizetype j = i + 1;
            // Each pass takes an optional variation selector or skin tone, then goes on only if a
            // joiner and another pictograph follow. For pictograph, skin tone, U+200D, pictograph
            // from i = 0, j goes 1, 2, 4, so all four form one emoji.
            while (true) {
                if (j < n && (cps[j] == 0xFE0F || isSkinTone(cps[j])))
                    ++j;
                if (j + 1 < n && cps[j] == 0x200D && isPictograph(cps[j + 1])) {
                    j += 2;
                    continue;
                }
                break;
            }
            end = j;
        }
        if (end > i) {
            append(str(i, end), true);
            i = end;
        } else {
            append(str(i, i + 1), false);
            ++i;
        }
    }
    return runs;
}

QString linksToHtml(const QList<TextRun>& runs, const QColor& linkColor)
{
    QString html;
    for (const TextRun& run : runs) {
        // Escaping comes before the newline replacement, or the inserted line-break tags would be
        // escaped and shown as text.
        const QString escaped = run.text.toHtmlEscaped().replace(u'\n', u"<br/>"_s);
        if (run.special) {
            html += u"<a href=\""_s + run.text.toHtmlEscaped() + u"\" style=\"color:"_s + linkColor.name()
                + u"; text-decoration: underline\">"_s + escaped + u"</a>"_s;
        } else {
            html += escaped;
        }
    }
    return html;
}

QString emojiToHtml(const QList<TextRun>& runs, const QString& emojiFamily)
{
    QString html;
    for (const TextRun& run : runs) {
        if (run.special)
            html += u"<span style=\"font-family:'"_s + emojiFamily + u"'\">"_s + run.text.toHtmlEscaped() + u"</span>"_s;
        else
            html += run.text.toHtmlEscaped();
    }
    return html;
}

} // namespace vantorel::richtext
