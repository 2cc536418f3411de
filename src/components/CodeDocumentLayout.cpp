#include "components/CodeDocumentLayout.h"

#include "components/CodeHighlighter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vantorel {

namespace {

// Lines shaped above and below the view, so that a short scroll finds them ready.
constexpr int kMarginLines = 40;
// The text item draws runs of about 300 characters as one piece and places a
// piece by its first line: the lines that follow the view within such a run,
// and the run at the very start, must be shaped. Shaping this many characters
// more than the view keeps clear of that.
constexpr int kRunChars = 1000;
// Lines do not wrap, so this only has to stay below the largest width the
// text engine accepts (its largest width means "not set").
constexpr qreal kUnboundedWidth = 1e6;

} // namespace

CodeDocumentLayout::CodeDocumentLayout(QTextDocument* document)
    : QAbstractTextDocumentLayout(document)
{
    updateMetrics();
    m_revision = document->revision();
    scanWidestLine();
}

CodeDocumentLayout::~CodeDocumentLayout() = default;

void CodeDocumentLayout::setHighlighter(std::shared_ptr<const CodeHighlighter> highlighter)
{
    m_highlighter = std::move(highlighter);
    m_statesKnown = 0;
    for (const QTextBlock& block : std::exchange(m_shaped, {})) {
        if (block.isValid())
            unshape(block);
    }
    layoutViewport();
}

void CodeDocumentLayout::setViewport(qreal top, qreal height)
{
    if (top == m_viewTop && height == m_viewHeight)
        return;
    m_viewTop = top;
    m_viewHeight = height;
    layoutViewport();
}

void CodeDocumentLayout::updateMetrics()
{
    m_font = document()->defaultFont();
    const QFontMetricsF metrics(m_font);
    m_lineHeight = std::max<qreal>(1, metrics.height());
    m_charWidth = std::max<qreal>(1, metrics.horizontalAdvance(u'0'));
}

void CodeDocumentLayout::widen(qreal width) const
{
    if (width <= m_contentWidth)
        return;
    m_contentWidth = width;
    Q_EMIT const_cast<CodeDocumentLayout*>(this)->contentWidthChanged();
}

void CodeDocumentLayout::scanWidestLine()
{
    // Character counts stand in for widths until a line is shaped: the font is monospaced.
    int widest = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        widest = std::max(widest, block.length() - 1);
    m_contentWidth = 0;
    widen(widest * m_charWidth);
}

bool CodeDocumentLayout::isShaped(const QTextBlock& block) const
{
    // A line shaped before the text was replaced may survive the replacement
    // with its old length: only a line that covers the text counts.
    const QTextLayout* layout = block.layout();
    return layout->lineCount() > 0 && layout->lineAt(0).textLength() == block.length() - 1;
}

int CodeDocumentLayout::stateBefore(const QTextBlock& block) const
{
    if (!m_highlighter || !m_highlighter->carriesState())
        return CodeHighlighter::kPlain;
    const int number = block.blockNumber();
    if (number == 0)
        return CodeHighlighter::kPlain;
    if (number - 1 < m_statesKnown)
        return std::max(CodeHighlighter::kPlain, block.previous().userState());
    // Only the comment openings and closings of the lines between matter here.
    QTextBlock at = document()->findBlockByNumber(m_statesKnown);
    int state = m_statesKnown == 0 ? CodeHighlighter::kPlain : std::max(CodeHighlighter::kPlain, at.previous().userState());
    for (; at.isValid() && at.blockNumber() < number; at = at.next()) {
        state = m_highlighter->stateAfter(at.text(), state);
        at.setUserState(state);
        ++m_statesKnown;
    }
    return state;
}

void CodeDocumentLayout::shape(const QTextBlock& block) const
{
    QTextLayout* layout = block.layout();
    const QString text = block.text();
    QList<QTextLayout::FormatRange> formats;
    if (m_highlighter) {
        const int before = stateBefore(block);
        const int after = m_highlighter->highlightLine(text, before, &formats);
        if (m_highlighter->carriesState()) {
            QTextBlock writable = block;
            writable.setUserState(after);
        }
    }
    if (!formats.isEmpty() || !layout->formats().isEmpty())
        layout->setFormats(formats);
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(kUnboundedWidth);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    layout->setPosition(QPointF(0, block.blockNumber() * m_lineHeight));
    if (line.isValid())
        widen(line.naturalTextWidth());
    m_shaped.push_back(block);
}

void CodeDocumentLayout::unshape(const QTextBlock& block) const
{
    QTextLayout* layout = block.layout();
    layout->clearLayout();
    layout->setPosition(QPointF(0, 0));
}

void CodeDocumentLayout::layoutViewport()
{
    QTextDocument* doc = document();
    const int count = doc->blockCount();
    const int first = std::clamp(int(std::floor(m_viewTop / m_lineHeight)) - kMarginLines, 0, count - 1);
    const int visibleLast = std::clamp(int(std::ceil((m_viewTop + m_viewHeight) / m_lineHeight)) + kMarginLines, 0, count - 1);

    // The run at the start, and a run past the view.
    int headLast = 0;
    int chars = 0;
    for (QTextBlock block = doc->firstBlock(); block.isValid() && chars < kRunChars; block = block.next()) {
        headLast = block.blockNumber();
        chars += block.length();
    }
    int last = visibleLast;
    chars = 0;
    for (QTextBlock block = doc->findBlockByNumber(visibleLast + 1); block.isValid() && chars < kRunChars;
         block = block.next()) {
        ++last;
        chars += block.length();
    }
    // The text item also draws the last line whatever the view.
    const int lastLine = count - 1;
    const auto wanted = [&](int number) {
        return number <= headLast || (number >= first && number <= last) || number == lastLine;
    };

    // Keep the shaped lines that are still wanted, at their current place.
    std::vector<QTextBlock> kept;
    kept.reserve(m_shaped.size());
    for (const QTextBlock& block : std::exchange(m_shaped, {})) {
        if (!block.isValid())
            continue;
        const int number = block.blockNumber();
        if (!wanted(number)) {
            unshape(block);
            continue;
        }
        block.layout()->setPosition(QPointF(0, number * m_lineHeight));
        kept.push_back(block);
    }
    std::sort(kept.begin(), kept.end(),
        [](const QTextBlock& a, const QTextBlock& b) { return a.position() < b.position(); });
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    m_shaped = std::move(kept);

    const auto shapeRange = [this](QTextBlock block, int from, int to) {
        for (int number = from; block.isValid() && number <= to; ++number, block = block.next()) {
            if (isShaped(block))
                continue;
            shape(block);
            // The text item redraws the edited text by itself; telling it
            // again costs it a walk over every line.
            const int position = block.position();
            if (position > m_editEnd || position + block.length() <= m_editStart)
                Q_EMIT updateBlock(block);
        }
    };
    shapeRange(doc->firstBlock(), 0, std::min(headLast, first - 1));
    shapeRange(doc->findBlockByNumber(first), first, last);
    shapeRange(doc->lastBlock(), lastLine, lastLine);

    // The text item tells a line in view by its shaping placed at the
    // layout's position, and stops at the first line past the view. Unshaped
    // lines sit at the top (out of view once the view has moved down); the
    // line after the shaped ones is placed where it lies, so that the text
    // item stops there and never reaches the unshaped lines that follow.
    const QTextBlock stop = doc->findBlockByNumber(last + 1);
    if (m_stop.isValid() && m_stop != stop && !isShaped(m_stop))
        m_stop.layout()->setPosition(QPointF(0, 0));
    m_stop = stop;
    if (stop.isValid() && !isShaped(stop))
        stop.layout()->setPosition(QPointF(0, (last + 1) * m_lineHeight));
}

void CodeDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument* doc = document();
    const bool fontChanged = doc->defaultFont() != m_font;
    const bool textChanged = doc->revision() != m_revision;
    m_revision = doc->revision();
    if (fontChanged) {
        updateMetrics();
        scanWidestLine();
    }
    const bool whole = from == 0 && charsAdded >= doc->characterCount() - 1;
    if (fontChanged || (textChanged && whole) || (textChanged && m_highlighter && m_highlighter->carriesState())) {
        // Later lines may change colour too (an opened or closed block comment):
        // all shaped lines are shaped again.
        const QTextBlock changed = doc->findBlock(from);
        m_statesKnown = std::min(m_statesKnown, changed.isValid() ? changed.blockNumber() : 0);
        for (const QTextBlock& block : std::exchange(m_shaped, {})) {
            if (block.isValid())
                unshape(block);
        }
        if (whole && textChanged)
            scanWidestLine();
    } else if (textChanged) {
        const QTextBlock end = doc->findBlock(from + charsAdded);
        for (QTextBlock block = doc->findBlock(from); block.isValid(); block = block.next()) {
            unshape(block);
            widen((block.length() - 1) * m_charWidth);
            if (block == end)
                break;
        }
        Q_UNUSED(charsRemoved);
    } else {
        // Formats or the width to wrap at changed, not the text: lines do not
        // wrap, but a line may have lost its shaping.
        layoutViewport();
        return;
    }
    m_editStart = from;
    m_editEnd = from + charsAdded;
    layoutViewport();
    m_editStart = m_editEnd = -1;
    Q_EMIT documentSizeChanged(documentSize());
}

QSizeF CodeDocumentLayout::documentSize() const
{
    return QSizeF(std::max(m_contentWidth, document()->textWidth()), document()->blockCount() * m_lineHeight);
}

QRectF CodeDocumentLayout::frameBoundingRect(QTextFrame* frame) const
{
    if (frame != document()->rootFrame())
        return QRectF();
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF CodeDocumentLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (!block.isValid())
        return QRectF();
    return QRectF(0, block.blockNumber() * m_lineHeight, documentSize().width(), m_lineHeight);
}

int CodeDocumentLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const
{
    const int count = document()->blockCount();
    const int number = int(std::floor(point.y() / m_lineHeight));
    if (accuracy == Qt::ExactHit && (number < 0 || number >= count || point.x() < 0))
        return -1;
    const QTextBlock block = document()->findBlockByNumber(std::clamp(number, 0, count - 1));
    if (!isShaped(block))
        shape(block);
    const QTextLine line = block.layout()->lineAt(0);
    if (!line.isValid())
        return block.position();
    if (accuracy == Qt::ExactHit && point.x() > line.naturalTextWidth())
        return -1;
    return block.position() + line.xToCursor(point.x());
}

void CodeDocumentLayout::draw(QPainter* painter, const PaintContext& context)
{
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
    const int count = document()->blockCount();
    const int first = std::clamp(int(std::floor(clip.top() / m_lineHeight)), 0, count - 1);
    const int last = std::clamp(int(std::ceil(clip.bottom() / m_lineHeight)), 0, count - 1);
    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    QTextBlock block = document()->findBlockByNumber(first);
    for (int number = first; block.isValid() && number <= last; ++number, block = block.next()) {
        if (!isShaped(block))
            shape(block);
        block.layout()->draw(painter, QPointF(0, 0));
    }
    painter->restore();
}

} // namespace vantorel
