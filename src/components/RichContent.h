#pragma once

#include "components/RichDocument.h"

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// What RichContentText shows for a text from the account service: its form
// and the Qt rich text built for it in the base style (links of plain text
// become anchors; Markdown gets its style sheet).
// Not final: QML derives from element types.
class RichContent : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(RichContent)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY changed)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY changed)
    Q_PROPERTY(QColor codeBackground READ codeBackground WRITE setCodeBackground NOTIFY changed)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY changed)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString display READ display NOTIFY changed)
public:
    enum class Kind { Html, Markdown, Plain };
    Q_ENUM(Kind)

    explicit RichContent(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor linkColor() const { return m_style.primary; }
    void setLinkColor(const QColor& color);
    QColor textColor() const { return m_style.text; }
    void setTextColor(const QColor& color);
    QColor codeBackground() const { return m_style.codeBackground; }
    void setCodeBackground(const QColor& color);
    double textScale() const { return m_style.scale; }
    void setTextScale(double scale);
    Kind kind() const { return m_kind; }
    QString display() const { return m_display; }

    // Built once when QML has set every property, not once per property.
    void classBegin() override { m_complete = false; }
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    QString m_text;
    richtext::RichStyle m_style;
    bool m_complete = true;
    Kind m_kind = Kind::Plain;
    QString m_display;
};

} // namespace vantorel
