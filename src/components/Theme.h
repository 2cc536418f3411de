/*
 * Keeps the theme settings and two system inputs, dark mode and text factor, and derives a colour
 * table and a text scale from them. Changes enter through the setters or a followed provider and
 * lead to regenerate() or recomputeTextScale(), each of which announces its own group of
 * properties with one signal. The getters look up or compute their value on each read, so a
 * property must name the signal of the group it depends on. An engine has to get its theme through
 * install() before QML first uses the singleton, because create() looks for it there.
 */
#pragma once

#include "components/color/DynamicScheme.h"
#include "model/config/ThemeProps.h"
#include "store/state/StateProvider.h"
#include "store/state/Subscription.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Used here only through pointers and references, so the declarations are enough.
class QQmlEngine;
class QJSEngine;

namespace vantorel {

// The design tokens of every view: the colour roles generated from the accent
// colour, the type scale at the effective text scale, radii, durations and
// curves. One instance per QML engine, handed out by create(); a change of the
// settings re-announces the affected groups, so all bindings redraw at once.
class Theme final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(Theme)

    Q_PROPERTY(bool dark READ dark NOTIFY colorsChanged)
    Q_PROPERTY(QColor seedColor READ seedColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY colorsChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY colorsChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryFixed READ primaryFixed NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryFixedDim READ primaryFixedDim NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimaryFixed READ onPrimaryFixed NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimaryFixedVariant READ onPrimaryFixedVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryFixed READ secondaryFixed NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryFixedDim READ secondaryFixedDim NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondaryFixed READ onSecondaryFixed NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondaryFixedVariant READ onSecondaryFixedVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryFixed READ tertiaryFixed NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryFixedDim READ tertiaryFixedDim NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiaryFixed READ onTertiaryFixed NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiaryFixedVariant READ onTertiaryFixedVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY colorsChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint NOTIFY colorsChanged)

    Q_PROPERTY(double textScale READ textScale NOTIFY textScaleChanged)
    Q_PROPERTY(QFont displayLarge READ displayLarge NOTIFY textScaleChanged)
    Q_PROPERTY(QFont displayMedium READ displayMedium NOTIFY textScaleChanged)
    Q_PROPERTY(QFont displaySmall READ displaySmall NOTIFY textScaleChanged)
    Q_PROPERTY(QFont headlineLarge READ headlineLarge NOTIFY textScaleChanged)
    Q_PROPERTY(QFont headlineMedium READ headlineMedium NOTIFY textScaleChanged)
    Q_PROPERTY(QFont headlineSmall READ headlineSmall NOTIFY textScaleChanged)
    Q_PROPERTY(QFont titleLarge READ titleLarge NOTIFY textScaleChanged)
    Q_PROPERTY(QFont titleMedium READ titleMedium NOTIFY textScaleChanged)
    Q_PROPERTY(QFont titleSmall READ titleSmall NOTIFY textScaleChanged)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge NOTIFY textScaleChanged)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium NOTIFY textScaleChanged)
    Q_PROPERTY(QFont bodySmall READ bodySmall NOTIFY textScaleChanged)
    Q_PROPERTY(QFont labelLarge READ labelLarge NOTIFY textScaleChanged)
    Q_PROPERTY(QFont labelMedium READ labelMedium NOTIFY textScaleChanged)
    Q_PROPERTY(QFont labelSmall READ labelSmall NOTIFY textScaleChanged)
    // The account pages' steps between those of the scale above.
    Q_PROPERTY(QFont labelTiny READ labelTiny NOTIFY textScaleChanged)
    Q_PROPERTY(QFont bodyCompact READ bodyCompact NOTIFY textScaleChanged)
    Q_PROPERTY(QFont bodyProminent READ bodyProminent NOTIFY textScaleChanged)
    Q_PROPERTY(QFont titleCompact READ titleCompact NOTIFY textScaleChanged)
    Q_PROPERTY(QFont titleProminent READ titleProminent NOTIFY textScaleChanged)
    Q_PROPERTY(QFont titleDialog READ titleDialog NOTIFY textScaleChanged)
    Q_PROPERTY(QFont titlePage READ titlePage NOTIFY textScaleChanged)
    Q_PROPERTY(QFont headlineCompact READ headlineCompact NOTIFY textScaleChanged)
    Q_PROPERTY(double bodyMediumHeight READ bodyMediumHeight NOTIFY textScaleChanged)
    Q_PROPERTY(double titleMediumHeight READ titleMediumHeight NOTIFY textScaleChanged)
    Q_PROPERTY(double titleSmallHeight READ titleSmallHeight NOTIFY textScaleChanged)
    // Section headers: shrinkByTextScale of 16, 24, 8, 8; they follow the scale.
    Q_PROPERTY(double headerPaddingLeft READ headerPaddingLeft NOTIFY textScaleChanged)
    Q_PROPERTY(double headerPaddingTop READ headerPaddingTop NOTIFY textScaleChanged)
    Q_PROPERTY(double headerPaddingRight READ headerPaddingRight NOTIFY textScaleChanged)
    Q_PROPERTY(double headerPaddingBottom READ headerPaddingBottom NOTIFY textScaleChanged)
    // The shared 16-point padding of card headers.
    Q_PROPERTY(double infoPadding READ infoPadding NOTIFY textScaleChanged)
    // The factors of scaleSize and shrinkByTextScale, which bindings multiply
    // by: a method called in a binding is not called again when the scale changes.
    Q_PROPERTY(double sizeScale READ sizeScale NOTIFY textScaleChanged)
    Q_PROPERTY(double shrinkScale READ shrinkScale NOTIFY textScaleChanged)

    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
    Q_PROPERTY(QString monoFont READ monoFont CONSTANT)
    Q_PROPERTY(QString emojiFont READ emojiFont CONSTANT)

    Q_PROPERTY(int durationShort READ durationShort CONSTANT)
    Q_PROPERTY(int durationMedium READ durationMedium CONSTANT)
    Q_PROPERTY(QVariantList easeInOut READ easeInOut CONSTANT)
    Q_PROPERTY(QVariantList fastOutSlowIn READ fastOutSlowIn CONSTANT)
    Q_PROPERTY(QVariantList decelerate READ decelerate CONSTANT)
    Q_PROPERTY(QVariantList easeOutBack READ easeOutBack CONSTANT)
    Q_PROPERTY(QVariantList easeInBack READ easeInBack CONSTANT)
    Q_PROPERTY(QVariantList scrollToEndCurve READ scrollToEndCurve CONSTANT)

public:
    // The values select a row in typeSpec() and serve as keys of the height cache. A new style
    // needs a row there, else it gets 14 at normal weight, and a getter with a property here
    // before QML can bind to its font.
    enum class TypeStyle {
        // The steps of the Material 3 scale, from 57 down to 11 before scaling.
        displayLarge, displayMedium, displaySmall, headlineLarge, headlineMedium, headlineSmall, titleLarge, titleMedium, titleSmall, bodyLarge, bodyMedium, bodySmall, labelLarge, labelMedium, labelSmall,
        // The in-between steps are bold, except labelTiny, which is medium, and bodyCompact and
        // bodyProminent, which are normal.
        labelTiny, bodyCompact, bodyProminent, titleCompact, titleProminent, titleDialog, titlePage, headlineCompact
    };
    Q_ENUM(TypeStyle)

    // Not default-constructible, so that QML asks create() for the instance.
    explicit Theme(QObject* parent);
    ~Theme() override;

    // The instance that install() gave the engine, else a new default one.
    static Theme* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    // Stores only the pointer, so the caller keeps ownership and the theme must live as long as
    // the engine uses it. A call after QML has fetched the singleton comes too late, as the engine
    // keeps the instance it got.
    static void install(QQmlEngine& engine, Theme* theme);

    // Equal props are ignored. The text scale is recomputed only when its own setting differs, so
    // a change of accent colour leaves fonts and cached heights alone.
    void setThemeProps(const ThemeProps& props);
    // A reference to the live settings: the next setThemeProps() overwrites what it shows, so copy
    // it to compare old with new.
    const ThemeProps& themeProps() const { return m_props; }
    // Follows the stored theme settings until this theme or the subscription ends.
    void follow(StateProvider<ThemeProps>& provider);
    // Always stored, but visible only while the theme mode is system. In the other modes the
    // colours come out the same and no signal follows; the stored state counts once the mode
    // changes to system.
    void setSystemDark(bool dark);
    // Takes the place of the factor read from the screen. It has no effect while the text scale
    // setting is switched on, and it is clamped like that setting: 1.6 gives 1.4.
    void setSystemTextScale(double factor);

    // The resolved outcome of mode and system state, not the mode itself: in system mode it equals
    // the last known system state.
    bool dark() const { return m_dark; }
    // The accent colour as set, or the default accent when none is set. It is the input of the
    // scheme, so it can differ from primary().
    QColor seedColor() const;
    // The role getters below all go through this lookup, so they show the table that regenerate()
    // stored last. The constructor fills it, so a lookup is valid from the start.
    QColor color(color::Role role) const;
    // In Material 3 an "on" role colours the content drawn over its partner: onPrimary is for text
    // and icons on primary.
    QColor primary() const { return color(color::Role::primary); }
    QColor onPrimary() const { return color(color::Role::onPrimary); }
    QColor primaryContainer() const { return color(color::Role::primaryContainer); }
    QColor onPrimaryContainer() const { return color(color::Role::onPrimaryContainer); }
    QColor secondary() const { return color(color::Role::secondary); }
    QColor onSecondary() const { return color(color::Role::onSecondary); }
    QColor secondaryContainer() const { return color(color::Role::secondaryContainer); }
    QColor onSecondaryContainer() const { return color(color::Role::onSecondaryContainer); }
    QColor tertiary() const { return color(color::Role::tertiary); }
    QColor onTertiary() const { return color(color::Role::onTertiary); }
    QColor tertiaryContainer() const { return color(color::Role::tertiaryContainer); }
    QColor onTertiaryContainer() const { return color(color::Role::onTertiaryContainer); }
    QColor error() const { return color(color::Role::error); }
    QColor onError() const { return color(color::Role::onError); }
    QColor errorContainer() const { return color(color::Role::errorContainer); }
    QColor onErrorContainer() const { return color(color::Role::onErrorContainer); }
    QColor surface() const { return color(color::Role::surface); }
    QColor onSurface() const { return color(color::Role::onSurface); }
    QColor surfaceDim() const { return color(color::Role::surfaceDim); }
    QColor surfaceBright() const { return color(color::Role::surfaceBright); }
    QColor surfaceContainerLowest() const { return color(color::Role::surfaceContainerLowest); }
    QColor surfaceContainerLow() const { return color(color::Role::surfaceContainerLow); }
    QColor surfaceContainer() const { return color(color::Role::surfaceContainer); }
    QColor surfaceContainerHigh() const { return color(color::Role::surfaceContainerHigh); }
    QColor surfaceContainerHighest() const { return color(color::Role::surfaceContainerHighest); }
    QColor onSurfaceVariant() const { return color(color::Role::onSurfaceVariant); }
    QColor outline() const { return color(color::Role::outline); }
    QColor outlineVariant() const { return color(color::Role::outlineVariant); }
    QColor inverseSurface() const { return color(color::Role::inverseSurface); }
    QColor inverseOnSurface() const { return color(color::Role::inverseOnSurface); }
    QColor inversePrimary() const { return color(color::Role::inversePrimary); }
    QColor primaryFixed() const { return color(color::Role::primaryFixed); }
    QColor primaryFixedDim() const { return color(color::Role::primaryFixedDim); }
    QColor onPrimaryFixed() const { return color(color::Role::onPrimaryFixed); }
    QColor onPrimaryFixedVariant() const { return color(color::Role::onPrimaryFixedVariant); }
    QColor secondaryFixed() const { return color(color::Role::secondaryFixed); }
    QColor secondaryFixedDim() const { return color(color::Role::secondaryFixedDim); }
    QColor onSecondaryFixed() const { return color(color::Role::onSecondaryFixed); }
    QColor onSecondaryFixedVariant() const { return color(color::Role::onSecondaryFixedVariant); }
    QColor tertiaryFixed() const { return color(color::Role::tertiaryFixed); }
    QColor tertiaryFixedDim() const { return color(color::Role::tertiaryFixedDim); }
    QColor onTertiaryFixed() const { return color(color::Role::onTertiaryFixed); }
    QColor onTertiaryFixedVariant() const { return color(color::Role::onTertiaryFixedVariant); }
    QColor surfaceVariant() const { return color(color::Role::surfaceVariant); }
    QColor shadow() const { return color(color::Role::shadow); }
    QColor scrim() const { return color(color::Role::scrim); }
    QColor surfaceTint() const { return color(color::Role::surfaceTint); }

    // The effective scale, after choosing between setting and system and clamping to 0.8..1.4. The
    // fonts below already include it, so multiplying their sizes by it again would scale twice.
    double textScale() const { return m_textScale; }
    // Gives the size in whole pixels: bodyMedium at scale 1.25 is 14 × 1.25 = 17.5, rounded to 18.
    // Only size and weight are set, so the family is the application's default.
    QFont typeFont(TypeStyle style) const;
    // This and the following getters build a new font on each read; bindings learn of a new size
    // through textScaleChanged.
    QFont displayLarge() const { return typeFont(TypeStyle::displayLarge); }
    QFont displayMedium() const { return typeFont(TypeStyle::displayMedium); }
    QFont displaySmall() const { return typeFont(TypeStyle::displaySmall); }
    QFont headlineLarge() const { return typeFont(TypeStyle::headlineLarge); }
    QFont headlineMedium() const { return typeFont(TypeStyle::headlineMedium); }
    QFont headlineSmall() const { return typeFont(TypeStyle::headlineSmall); }
    QFont titleLarge() const { return typeFont(TypeStyle::titleLarge); }
    QFont titleMedium() const { return typeFont(TypeStyle::titleMedium); }
    QFont titleSmall() const { return typeFont(TypeStyle::titleSmall); }
    QFont bodyLarge() const { return typeFont(TypeStyle::bodyLarge); }
    QFont bodyMedium() const { return typeFont(TypeStyle::bodyMedium); }
    QFont bodySmall() const { return typeFont(TypeStyle::bodySmall); }
    QFont labelLarge() const { return typeFont(TypeStyle::labelLarge); }
    QFont labelMedium() const { return typeFont(TypeStyle::labelMedium); }
    QFont labelSmall() const { return typeFont(TypeStyle::labelSmall); }
    // The smallest style: at the lowest scale of 0.8 it comes to 8 pixels.
    QFont labelTiny() const { return typeFont(TypeStyle::labelTiny); }
    QFont bodyCompact() const { return typeFont(TypeStyle::bodyCompact); }
    QFont bodyProminent() const { return typeFont(TypeStyle::bodyProminent); }
    QFont titleCompact() const { return typeFont(TypeStyle::titleCompact); }
    QFont titleProminent() const { return typeFont(TypeStyle::titleProminent); }
    QFont titleDialog() const { return typeFont(TypeStyle::titleDialog); }
    QFont titlePage() const { return typeFont(TypeStyle::titlePage); }
    QFont headlineCompact() const { return typeFont(TypeStyle::headlineCompact); }
    // The height of a laid-out line in this style, not of the glyph alone. The first read after a
    // change of scale measures it, later ones use the cache.
    double bodyMediumHeight() const;
    double titleMediumHeight() const;
    double titleSmallHeight() const;
    // The full 16 at scale 1 and above; at 0.8 the factor is (0.8 - 1) × 0.5 + 1 = 0.9, which
    // gives 14.4.
    double headerPaddingLeft() const { return shrinkByTextScale(16); }
    // Between 21.6 at scale 0.8 and 24 from scale 1 on.
    double headerPaddingTop() const { return shrinkByTextScale(24); }
    // Between 7.2 at scale 0.8 and 8 from scale 1 on; the bottom padding is the same.
    double headerPaddingRight() const { return shrinkByTextScale(8); }
    double headerPaddingBottom() const { return shrinkByTextScale(8); }
    double infoPadding() const { return shrinkByTextScale(16); }

    // These three are only family names: the fonts must be available to the application, or Qt
    // substitutes another family.
    static QString iconFont();
    static QString monoFont();
    static QString emojiFont();
    // Both durations are in milliseconds, the unit of QML animations.
    static int durationShort() { return 200; }
    static int durationMedium() { return 300; }
    // The lists follow QML's bezierCurve form: two control points, then the end point, each as x
    // and y. This curve is symmetric, since 0.58 is 1 - 0.42, so half the time gives half the way.
    static QVariantList easeInOut() { return { 0.42, 0.0, 0.58, 1.0, 1.0, 1.0 }; }
    static QVariantList fastOutSlowIn() { return { 0.4, 0.0, 0.2, 1.0, 1.0, 1.0 }; }
    // The first control point lies on the start and the second at full height, so it moves fastest
    // at the beginning and slows into the end.
    static QVariantList decelerate() { return { 0.0, 0.0, 0.2, 1.0, 1.0, 1.0 }; }
    // The 1.275 lifts the curve above 1 before it settles, so an animated size briefly passes its
    // target. Values that must stay in 0..1 need a clamp.
    static QVariantList easeOutBack() { return { 0.175, 0.885, 0.32, 1.275, 1.0, 1.0 }; }
    // The -0.28 takes the curve below 0 at first, so an animated value moves away from its target
    // before it heads there.
    static QVariantList easeInBack() { return { 0.6, -0.28, 0.735, 0.045, 1.0, 1.0 }; }
    // Pairs an immediate start with the second control point of easeInOut, so only the end is
    // eased.
    static QVariantList scrollToEndCurve() { return { 0.0, 0.0, 0.58, 1.0, 1.0, 1.0 }; }

    // The value at t (0..1) of a cubic curve given as QML bezierCurve points.
    Q_INVOKABLE double curveAt(const QVariantList& curve, double t) const;
    // The pop-in of a view at t (0..1) of its 300 ms ease-in-out run: fully
    // opaque from 0.3 on, growing from 70 % along the decelerate curve.
    Q_INVOKABLE double popInOpacity(double t) const;
    // Runs from 0.7 at t = 0 to 1 at t = 1; halfway along the combined curves it is 0.7 + 0.3 ×
    // 0.5 = 0.85.
    Q_INVOKABLE double popInScale(double t) const;
    // Follows the text at half strength: at scale 1.4, 16 becomes 16 × 1.2 = 19.2.
    double scaleSize(double size) const;
    // Never returns more than a non-negative size given: at scale 1.4, 16 stays 16.
    double shrinkByTextScale(double size) const;
    // Scaling is a plain multiplication, so the result for 1 is the factor for any size. It runs
    // from 0.9 to 1.2 over the allowed text scales.
    double sizeScale() const { return scaleSize(1); }
    // Runs from 0.9 to 1 and stays at 1 for text scales above 1.
    double shrinkScale() const { return shrinkByTextScale(1); }
    // The colour with its alpha replaced (0..1).
    Q_INVOKABLE QColor alpha(const QColor& color, double alpha) const;
    // Replaces the alpha with 204 of 255 rather than multiplying it, so a translucent colour also
    // ends at 80 percent.
    Q_INVOKABLE QColor colorAt80Percent(const QColor& color) const;
    // The painted size of a text laid out as one paragraph, unbounded in width.
    Q_INVOKABLE QSizeF measureText(const QString& text, const QFont& font, int maxLines = 0) const;

Q_SIGNALS:
    // Emitted once for the whole group, after the dark flag and the colour table are both stored,
    // so a handler never sees one new and the other old.
    void colorsChanged();
    // Covers the fonts, heights, paddings and factors; emitted after the cached heights are
    // dropped.
    void textScaleChanged();

private:
    // Has to run after any change of m_props or m_systemDark, as nothing else updates m_dark and
    // m_colors.
    void regenerate();
    // The counterpart for text: has to run after any change of the text scale setting or
    // m_systemTextScale.
    void recomputeTextScale();
    // Const for its callers, though it fills the cache on a miss.
    double measuredHeight(TypeStyle style) const;

    // The inputs as last set; the constructor starts from the default props.
    ThemeProps m_props;
    // Starts from the palette's lightness and then changes only through setSystemDark().
    bool m_systemDark = false;
    // Empty until setSystemTextScale() is called; until then textscale::systemFactor() stands in.
    std::optional<double> m_systemTextScale;
    // Derived by regenerate(); setting it directly would leave it out of step with the colour
    // table.
    bool m_dark = false;
    double m_textScale = 1.0;
    // Zeroed at the start, so that the first regenerate() compares with defined values.
    color::RoleColors m_colors {};
    // Heights of "X" per style, measured once per text scale.
    mutable QHash<int, double> m_heights;
    // Its callback captures this theme. As the last member it is destroyed first, while the fields
    // the callback touches still exist.
    Subscription m_subscription;
};

} // namespace vantorel
