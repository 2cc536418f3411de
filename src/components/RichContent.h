#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// What RichContentText shows for a text from the account service: its form
// and the rich text built for it (links of plain text become anchors).
// Not final: QML derives from element types.
class RichContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(RichContent)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY changed)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString display READ display NOTIFY changed)
public:
    enum class Kind { Html, Markdown, Plain };
    Q_ENUM(Kind)

    explicit RichContent(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor& color);
    Kind kind() const { return m_kind; }
    QString display() const { return m_display; }

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    QString m_text;
    QColor m_linkColor { Qt::blue };
    Kind m_kind = Kind::Plain;
    QString m_display;
};

} // namespace vantorel
