/*
 * Turns the scroll position, line height and padding it is given into a column of line numbers,
 * computing from them which numbers are in view. The setters store a value and call touch() only
 * when it differs, which signals the shared changed() and schedules a repaint. preferredWidth()
 * and paint() share the same right-hand margin, so the two must be changed together.
 */
#include "components/CodeGutter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantorel {

CodeGutter::CodeGutter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void CodeGutter::touch()
{
    Q_EMIT changed();
    update();
}

void CodeGutter::setLineCount(int count)
{
    if (count != m_lineCount) {
        m_lineCount = count;
        touch();
    }
}

void CodeGutter::setLineHeight(double height)
{
    // Zero and negative heights are refused because paint() divides by this value.
    if (height > 0 && height != m_lineHeight) {
        m_lineHeight = height;
        touch();
    }
}

void CodeGutter::setContentY(double y)
{
    if (y != m_contentY) {
        m_contentY = y;
        touch();
    }
}

void CodeGutter::setTopPadding(double padding)
{
    if (padding != m_topPadding) {
        m_topPadding = padding;
        touch();
    }
}

void CodeGutter::setFont(const QFont& font)
{
    if (font != m_font) {
        m_font = font;
        touch();
    }
}

void CodeGutter::setColor(const QColor& color)
{
    if (color != m_color) {
        m_color = color;
        touch();
    }
}

double CodeGutter::preferredWidth() const
{
    // As many nines as the last number has digits: 120 lines are measured as "999". A count of 0
    // is measured as one digit.
    const QString widest = QString(QString::number(std::max(1, m_lineCount)).size(), u'9');
    return QFontMetricsF(m_font).horizontalAdvance(widest) + 8 + 20;
}

void CodeGutter::paint(QPainter* painter)
{
    painter->setFont(m_font);
    painter->setPen(m_color);
    const double numberRight = width() - 20 - 4;
    // With height 16, padding 8, contentY 40 and an item 100 high, first is floor(32 / 16) = 2 and
    // last is ceil(132 / 16) = 9. Both are clamped to existing lines, so an empty document draws
    // nothing.
    const int first = std::max(0, int(std::floor((m_contentY - m_topPadding) / m_lineHeight)));
    const int last = std::min(m_lineCount - 1, int(std::ceil((m_contentY - m_topPadding + height()) / m_lineHeight)));
    for (int line = first; line <= last; ++line) {
        const double y = m_topPadding + line * m_lineHeight - m_contentY;
        painter->drawText(QRectF(0, y, numberRight, m_lineHeight), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(line + 1));
    }
}

} // namespace vantorel
