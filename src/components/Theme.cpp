/*
 * Resolves the settings and the system's state into colours and a text scale, and builds fonts,
 * text sizes and animation values on request. Both recompute steps compare with the stored result,
 * store the new one and only then emit, so a handler reads fresh values and an unchanged result
 * stays silent. Fonts come from a fixed table multiplied by the text scale; heights are measured
 * with those fonts and cached until the scale changes.
 */
#include "components/Theme.h"

#include "components/TextScaling.h"
#include "components/color/SchemeColors.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QTextLayout>

namespace vantorel {

namespace {

// install() and create() must use the same key, or QML gets a default theme in place of the
// installed one.
constexpr const char* kEngineProperty = "_vantorel_theme";

// A style's size before scaling, and its weight.
struct TypeSpec {
    double size;
    QFont::Weight weight;
};

// The Material 3 type scale, in points at text scale 1.
TypeSpec typeSpec(Theme::TypeStyle style)
{
    using S = Theme::TypeStyle;
    // There is no default case, so a compiler can warn when a new style lacks a row; the return
    // after the switch covers values outside the enum.
    switch (style) {
    case S::displayLarge:
        return { 57, QFont::Normal };
    case S::displayMedium:
        return { 45, QFont::Normal };
    case S::displaySmall:
        return { 36, QFont::Normal };
    case S::headlineLarge:
        return { 32, QFont::Normal };
    case S::headlineMedium:
        return { 28, QFont::Normal };
    case S::headlineSmall:
        return { 24, QFont::Normal };
    case S::titleLarge:
        return { 22, QFont::Normal };
    case S::titleMedium:
        return { 16, QFont::Medium };
    case S::titleSmall:
        return { 14, QFont::Medium };
    case S::bodyLarge:
        return { 16, QFont::Normal };
    case S::bodyMedium:
        return { 14, QFont::Normal };
    case S::bodySmall:
        return { 12, QFont::Normal };
    case S::labelLarge:
        return { 14, QFont::Medium };
    case S::labelMedium:
        return { 12, QFont::Medium };
    case S::labelSmall:
        return { 11, QFont::Medium };
    // The account pages' sizes that fall between the steps above.
    case S::labelTiny:
        return { 10, QFont::Medium };
    case S::bodyCompact:
        return { 13, QFont::Normal };
    case S::bodyProminent:
        return { 15, QFont::Normal };
    case S::titleCompact:
        return { 17, QFont::Bold };
    case S::titleProminent:
        return { 18, QFont::Bold };
    case S::titleDialog:
        return { 19, QFont::Bold };
    case S::titlePage:
        return { 20, QFont::Bold };
    case S::headlineCompact:
        return { 26, QFont::Bold };
    }
    return { 14, QFont::Normal };
}

bool paletteLooksDark()
{
    // Lightness runs from 0 to 255, so this splits it in the middle.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

Theme::Theme(QObject* parent)
    : QObject(parent)
    , m_props(defaultThemeProps())
    , m_systemDark(paletteLooksDark())
{
    // Both read m_props, and this one also m_systemDark, so they run after the initialisers.
    // Nothing can be connected to the signals yet.
    regenerate();
    recomputeTextScale();
}

Theme::~Theme() = default;

Theme* Theme::create(QQmlEngine* qmlEngine, QJSEngine*)
{
    if (qmlEngine) {
        // The cast gives null when the property is missing or holds another type, which leads to
        // the default theme below.
        if (auto* theme = qvariant_cast<Theme*>(qmlEngine->property(kEngineProperty))) {
            // Without this the engine would take ownership of the singleton and delete a theme
            // that belongs to C++.
            QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
            return theme;
        }
    }
    return new Theme(nullptr);
}

void Theme::install(QQmlEngine& engine, Theme* theme)
{
    engine.setProperty(kEngineProperty, QVariant::fromValue(theme));
}

void Theme::setThemeProps(const ThemeProps& props)
{
    if (props == m_props)
        return;
    // Compared before the assignment below overwrites the old props.
    const bool scaleChanged = !(props.textScale == m_props.textScale);
    m_props = props;
    regenerate();
    if (scaleChanged)
        recomputeTextScale();
}

void Theme::follow(StateProvider<ThemeProps>& provider)
{
    // Assigning replaces the earlier subscription, so a theme follows one provider at a time.
    m_subscription = provider.listen([this](const ThemeProps&, const ThemeProps& next) { setThemeProps(next); }, true);
}

void Theme::setSystemDark(bool dark)
{
    if (dark == m_systemDark)
        return;
    m_systemDark = dark;
    regenerate();
}

void Theme::setSystemTextScale(double factor)
{
    m_systemTextScale = factor;
    recomputeTextScale();
}

void Theme::regenerate()
{
    // The system's state counts only in system mode; dark mode wins regardless of it.
    const bool dark = m_props.themeMode == ThemeMode::dark || (m_props.themeMode == ThemeMode::system && m_systemDark);
    const auto seed = quint32(m_props.primaryColor.value_or(themedefaults::kPrimaryColor));
    const color::RoleColors colors = color::schemeColors(seed, m_props.schemeVariant, dark, m_props.pureBlack);
    if (dark == m_dark && colors == m_colors)
        return;
    m_dark = dark;
    m_colors = colors;
    Q_EMIT colorsChanged();
}

void Theme::recomputeTextScale()
{
    const double s = textscale::effective(m_props.textScale, m_systemTextScale.value_or(textscale::systemFactor()));
    if (s == m_textScale)
        return;
    m_textScale = s;
    // Cleared before the signal, since bindings that read the heights in response would otherwise
    // get those of the old scale.
    m_heights.clear();
    Q_EMIT textScaleChanged();
}

QColor Theme::seedColor() const
{
    return QColor::fromRgba(QRgb(m_props.primaryColor.value_or(themedefaults::kPrimaryColor)));
}

QColor Theme::color(color::Role role) const
{
    // The role's number is the index, so the table must hold its entries in the order of the enum.
    return QColor::fromRgba(m_colors[size_t(role)]);
}

QFont Theme::typeFont(TypeStyle style) const
{
    const TypeSpec spec = typeSpec(style);
    QFont font;
    // QFont takes only pixel sizes above 0. For example, 11 at scale 0.8 is 8.8 and becomes 9.
    font.setPixelSize(qMax(1, qRound(spec.size * m_textScale)));
    font.setWeight(spec.weight);
    return font;
}

double Theme::measuredHeight(TypeStyle style) const
{
    auto it = m_heights.constFind(int(style));
    if (it != m_heights.constEnd())
        return *it;
    const double h = measureText(QStringLiteral("X"), typeFont(style)).height();
    m_heights.insert(int(style), h);
    return h;
}

double Theme::bodyMediumHeight() const
{
    return measuredHeight(TypeStyle::bodyMedium);
}

double Theme::titleMediumHeight() const
{
    return measuredHeight(TypeStyle::titleMedium);
}

double Theme::titleSmallHeight() const
{
    return measuredHeight(TypeStyle::titleSmall);
}

QString Theme::iconFont()
{
    return QStringLiteral("Material Icons");
}

QString Theme::monoFont()
{
    return QStringLiteral("JetBrains Mono");
}

QString Theme::emojiFont()
{
    return QStringLiteral("Noto Color Emoji");
}

double Theme::curveAt(const QVariantList& curve, double t) const
{
    // Too few numbers for two control points: progress stays linear and is returned unclamped.
    if (curve.size() < 4)
        return t;
    // The end point is fixed at (1, 1), so the last two numbers of a six-number curve are not
    // read.
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment(QPointF(curve[0].toDouble(), curve[1].toDouble()),
        QPointF(curve[2].toDouble(), curve[3].toDouble()), QPointF(1, 1));
    return easing.valueForProgress(std::clamp(t, 0.0, 1.0));
}

double Theme::popInOpacity(double t) const
{
    // The 0.3 applies to the eased value, not to t: an eased 0.15 gives an opacity of 0.5.
    return std::min(1.0, curveAt(easeInOut(), t) / 0.3);
}

double Theme::popInScale(double t) const
{
    // Two curves in a row: the eased progress is the input of the decelerate curve, whose result
    // spans 0.7 to 1.
    return 0.7 + 0.3 * curveAt(decelerate(), curveAt(easeInOut(), t));
}

double Theme::scaleSize(double size) const
{
    return textscale::scaleSize(size, m_textScale);
}

double Theme::shrinkByTextScale(double size) const
{
    return textscale::shrinkByTextScale(size, m_textScale);
}

QColor Theme::alpha(const QColor& color, double alpha) const
{
    QColor c = color;
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QColor Theme::colorAt80Percent(const QColor& color) const
{
    return textscale::colorAt80Percent(color);
}

QSizeF Theme::measureText(const QString& text, const QFont& font, int maxLines) const
{
    QString paragraph = text;
    // QTextLayout lays out a single paragraph and breaks lines at this separator, not at a
    // newline.
    paragraph.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double width = 0;
    double height = 0;
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Wide enough never to limit a line, so the natural width is that of the text itself.
        line.setLineWidth(1e7);
        line.setPosition(QPointF(0, height));
        width = std::max(width, line.naturalTextWidth());
        height += line.height();
        // Zero or less means no limit. With 2, a text of three lines gives the height of two and
        // the wider of their widths.
        if (maxLines > 0 && ++lines >= maxLines)
            break;
    }
    layout.endLayout();
    return { width, height };
}

} // namespace vantorel
