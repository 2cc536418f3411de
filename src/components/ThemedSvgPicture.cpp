/*
 * Draws an SVG whose text has had four fixed colours swapped for the item's own. A new path goes
 * through load, which reads the file on a later turn of the event loop and keeps the original text
 * in m_source; render then builds the recoloured text and a renderer from it, and paint draws
 * that. A colour change enters at render, so the file is not read again and the swap always starts
 * from the original colours.
 */
#include "components/ThemedSvgPicture.h"

#include "components/RichText.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

// The colour as six lower-case hexadecimal digits (ARGB without the alpha).
QString hexOf(const QColor& color)
{
    return u"#"_s + QStringLiteral("%1").arg(color.rgba() & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

} // namespace

ThemedSvgPicture::ThemedSvgPicture(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &ThemedSvgPicture::colorsChanged, this, &ThemedSvgPicture::render);
}

ThemedSvgPicture::~ThemedSvgPicture() = default;

void ThemedSvgPicture::setPath(const QString& path)
{
    if (path == m_path)
        return;
    m_path = path;
    Q_EMIT pathChanged();
    load();
}

QString ThemedSvgPicture::recolour(QString svg, const QColor& secondaryContainer, const QColor& primary,
    const QColor& surface, const QColor& outlineVariant)
{
    // The match is case-sensitive and hexOf writes lower case, so a colour inserted by one line is
    // not replaced again by a later one: #6750a4 does not match #6750A4.
    svg.replace(u"#E8DEF8"_s, hexOf(secondaryContainer));
    svg.replace(u"#6750A4"_s, hexOf(primary));
    svg.replace(u"#FDF7FF"_s, hexOf(surface));
    svg.replace(u"#C4C7C5"_s, hexOf(outlineVariant));
    return svg;
}

void ThemedSvgPicture::load()
{
    setStatus(Status::Loading);
    // Emptied at once, so a colour change before the read finds no text in render and cannot bring
    // the old picture back.
    m_source.clear();
    m_recoloured.clear();
    m_renderer.reset();
    update();
    // Loaded after the current frame so that a view never blocks while it starts.
    const int generation = ++m_loadGeneration;
    // Two path changes in a row queue two callbacks; the first finds its generation outdated and
    // returns, the second reads the current path. With this as context, the callback is dropped if
    // the item is destroyed first.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_loadGeneration)
            return;
        QString file = m_path;
        if (!file.startsWith(u':') && !file.startsWith(u'/'))
            file = u":/qt/qml/Vantorel/Components/"_s + file;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly) || f.size() > richtext::kMaxSvgBytes) {
            setStatus(Status::Error);
            return;
        }
        m_source = QString::fromUtf8(f.readAll());
        render();
    });
}

void ThemedSvgPicture::render()
{
    if (m_source.isEmpty())
        return;
    m_recoloured = recolour(m_source, m_secondaryContainer, m_primary, m_surface, m_outlineVariant);
    m_renderer = std::make_unique<QSvgRenderer>(m_recoloured.toUtf8());
    setStatus(m_renderer->isValid() ? Status::Ready : Status::Error);
    update();
}

void ThemedSvgPicture::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void ThemedSvgPicture::paint(QPainter* painter)
{
    if (!m_renderer || !m_renderer->isValid())
        return;
    // Contain: scaled to fit, centred.
    const QSizeF natural = m_renderer->defaultSize().isEmpty() ? QSizeF(200, 200) : QSizeF(m_renderer->defaultSize());
    // A 200 x 200 picture in a 300 x 100 item becomes 100 x 100 and starts at x = 100.
    const QSizeF fitted = natural.scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    m_renderer->render(painter, target);
}

} // namespace vantorel
