#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

#include <memory>
#include <vector>

namespace vantorel {

class CodeHighlighter;

// The layout of the code editor's document. Lines never wrap and all have one
// height, so where a line lies follows from its number alone: only the lines
// in view (and a margin around them) are shaped and coloured, which keeps
// opening and typing in a text of several megabytes fast. Lines that leave
// the view drop their shaping again.
class CodeDocumentLayout final : public QAbstractTextDocumentLayout {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CodeDocumentLayout)

public:
    explicit CodeDocumentLayout(QTextDocument* document);
    ~CodeDocumentLayout() override;

    // Replaces the colouring; none shows plain text.
    void setHighlighter(std::shared_ptr<const CodeHighlighter> highlighter);
    // The part of the document in view, in document coordinates.
    void setViewport(qreal top, qreal height);

    qreal lineHeight() const { return m_lineHeight; }
    // The width of the widest line seen so far (an estimate for lines not yet shaped).
    qreal contentWidth() const { return m_contentWidth; }

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

Q_SIGNALS:
    void contentWidthChanged();

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    bool isShaped(const QTextBlock& block) const;
    void shape(const QTextBlock& block) const;
    void unshape(const QTextBlock& block) const;
    // Shapes the lines in view; drops the shaping of lines that left it.
    void layoutViewport();
    int stateBefore(const QTextBlock& block) const;
    void updateMetrics();
    void widen(qreal width) const;
    void scanWidestLine();

    std::shared_ptr<const CodeHighlighter> m_highlighter;
    qreal m_lineHeight = 16;
    qreal m_charWidth = 8;
    mutable qreal m_contentWidth = 0;
    qreal m_viewTop = 0;
    qreal m_viewHeight = 0;
    int m_revision = -1;
    QFont m_font;
    // Lines whose highlighting state at the end is known, from the first one.
    mutable int m_statesKnown = 0;
    // The shaped lines; blocks deleted by edits drop out as invalid.
    mutable std::vector<QTextBlock> m_shaped;
    // The first line after the shaped ones near the view.
    QTextBlock m_stop;
    // The text range of the edit being laid out; -1 outside an edit.
    int m_editStart = -1;
    int m_editEnd = -1;
};

} // namespace vantorel
