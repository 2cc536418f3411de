#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QSvgRenderer;

namespace vantorel {

// An SVG asset recoloured to the scheme: the four colours of the pictures'
// drawing palette are replaced by the scheme's roles on every change.
// Not final: QML derives from element types.
class ThemedSvgPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ThemedSvgPicture)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QColor secondaryContainer MEMBER m_secondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor primary MEMBER m_primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface MEMBER m_surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor outlineVariant MEMBER m_outlineVariant NOTIFY colorsChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
public:
    enum class Status { Loading, Ready, Error };
    Q_ENUM(Status)

    explicit ThemedSvgPicture(QQuickItem* parent = nullptr);
    ~ThemedSvgPicture() override;

    QString path() const { return m_path; }
    void setPath(const QString& path);
    Status status() const { return m_status; }
    // The SVG text after recolouring (empty until loaded).
    QString recoloured() const { return m_recoloured; }

    static QString recolour(QString svg, const QColor& secondaryContainer, const QColor& primary,
        const QColor& surface, const QColor& outlineVariant);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void pathChanged();
    void colorsChanged();
    void statusChanged();

private:
    void load();
    void render();
    void setStatus(Status status);

    QString m_path;
    QString m_source;
    QString m_recoloured;
    QColor m_secondaryContainer;
    QColor m_primary;
    QColor m_surface;
    QColor m_outlineVariant;
    Status m_status = Status::Loading;
    std::unique_ptr<QSvgRenderer> m_renderer;
    int m_loadGeneration = 0;
};

} // namespace vantorel
