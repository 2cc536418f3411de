#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// The colours of the account pages' toast card for its type and theme.
class PanelToastStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(PanelToastStyle)
    Q_PROPERTY(Type type READ type WRITE setType NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    // The Material icon of the type.
    Q_PROPERTY(QString iconGlyph READ iconGlyph NOTIFY changed)

public:
    // In this order: success, error.
    enum class Type { Success, Error };
    Q_ENUM(Type)

    explicit PanelToastStyle(QObject* parent = nullptr);

    Type type() const { return m_type; }
    void setType(Type type);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QColor background() const;
    QColor border() const;
    QColor accent() const;
    QColor shadow() const;
    QString iconGlyph() const;

Q_SIGNALS:
    void changed();

private:
    Type m_type = Type::Success;
    bool m_dark = false;
};

} // namespace vantorel
