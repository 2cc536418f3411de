#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// The line numbers beside the code editor's text. Lines do not wrap, so every
// line is lineHeight high; only the numbers in view are painted.
// Not final: QML makes its creatable types by deriving from them.
class CodeGutter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(CodeGutter)
    Q_PROPERTY(int lineCount READ lineCount WRITE setLineCount NOTIFY changed)
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY changed)
    Q_PROPERTY(double contentY READ contentY WRITE setContentY NOTIFY changed)
    Q_PROPERTY(double topPadding READ topPadding WRITE setTopPadding NOTIFY changed)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double preferredWidth READ preferredWidth NOTIFY changed)

public:
    explicit CodeGutter(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    int lineCount() const { return m_lineCount; }
    void setLineCount(int count);
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double height);
    double contentY() const { return m_contentY; }
    void setContentY(double y);
    double topPadding() const { return m_topPadding; }
    void setTopPadding(double padding);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Room for the widest number, plus the fold column of 20.
    double preferredWidth() const;

Q_SIGNALS:
    void changed();

private:
    void touch();

    int m_lineCount = 1;
    double m_lineHeight = 16;
    double m_contentY = 0;
    double m_topPadding = 0;
    QFont m_font;
    QColor m_color = Qt::gray;
};

} // namespace vantorel
