/*
 * Works out the toast card's colours and icon from the type and the theme on each read. Nothing is
 * cached, so the shared changed() signal makes bindings read them all again, and the setters emit
 * it only for a new value.
 */
#include "components/PanelToastStyle.h"

namespace vantorel {

namespace {
QColor withAlpha(QRgb rgb, double alpha)
{
    // fromRgb() ignores alpha bits in its input, so accent().rgb() fits as well as a six-digit
    // constant.
    QColor color = QColor::fromRgb(rgb);
    color.setAlphaF(float(alpha));
    return color;
}
} // namespace

PanelToastStyle::PanelToastStyle(QObject* parent)
    : QObject(parent)
{
}

void PanelToastStyle::setType(Type type)
{
    if (m_type == type)
        return;
    m_type = type;
    Q_EMIT changed();
}

void PanelToastStyle::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT changed();
}

QColor PanelToastStyle::background() const
{
    // The light card is white for both types; only the dark one is tinted by type.
    if (!m_dark)
        return withAlpha(0xFFFFFF, 0.97);
    return withAlpha(m_type == Type::Success ? 0x0F2D1A : 0x2D1515, 0.96);
}

QColor PanelToastStyle::accent() const
{
    return QColor::fromRgb(m_type == Type::Success ? 0x22C55E : 0xEF4444);
}

QColor PanelToastStyle::border() const
{
    return withAlpha(accent().rgb(), m_dark ? 0.35 : 0.20);
}

QColor PanelToastStyle::shadow() const
{
    return withAlpha(0x000000, m_dark ? 0.40 : 0.08);
}

QString PanelToastStyle::iconGlyph() const
{
    // check_circle_outline, error_outline
    return m_type == Type::Success ? QStringLiteral("\ue92d") : QStringLiteral("\ue001");
}

} // namespace vantorel
