/*
 * Gives the theme page its lists of modes, colours and languages, and writes a chosen row back to
 * the settings providers. A list is built anew at each read from an option table and the
 * provider's current value, in table order, so a row's index is also its index in the table; the
 * choose methods rely on that. They change only the provider, whose subscription then announces
 * the field so that the view reads the list again. Before attaching, the lists still have their
 * rows, but none is selected and choices are ignored.
 */
#include "pages/settings/ThemeSettingsModel.h"

#include "common/EnumInfo.h"
#include "components/CountryFlags.h"
#include "components/ThemeChoices.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"

#include <QColor>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

ThemeSettingsModel::ThemeSettingsModel(QObject* parent)
    : SettingsPageModel(parent)
{
    // The row names are texts built in C++, which QML does not read again by itself when the
    // language changes.
    connect(this, &SettingsPageModel::languageChanged, this, &ThemeSettingsModel::languagesChanged);
}

ThemeSettingsModel::~ThemeSettingsModel() = default;

void ThemeSettingsModel::subscribe(ProviderContainer& c)
{
    keep(announceFields(c.themeSettingProvider, this, onField(&ThemeProps::themeMode, &ThemeSettingsModel::modesChanged),
        onField(&ThemeProps::primaryColor, &ThemeSettingsModel::paletteChanged)));
    keep(announceFields(
        c.appSettingProvider, this, onField(&AppSettingProps::locale, &ThemeSettingsModel::languagesChanged)));
    // A view that read the lists before attaching saw no row selected; announcing all three makes
    // it read them again with the stored values.
    Q_EMIT modesChanged();
    Q_EMIT paletteChanged();
    Q_EMIT languagesChanged();
}

QVariantList ThemeSettingsModel::modes() const
{
    // A flag beside the mode, not an optional: GCC 12 at -O3 takes the
    // optional's comparison for a read of an uninitialised value.
    const bool known = container() != nullptr;
    const ThemeMode current = known ? container()->themeSettingProvider.value().themeMode : ThemeMode {};
    QVariantList list;
    for (const ThemeModeOption& option : themeModeOptions()) {
        list.append(QVariantMap { { u"mode"_s, enumValueName(option.mode) }, { u"glyph"_s, QString(QChar(option.glyph)) },
            { u"selected"_s, known && current == option.mode } });
    }
    return list;
}

QVariantList ThemeSettingsModel::palette() const
{
    // None means either no stored colour or no controller yet. The attached() test below separates
    // the two, so isPaletteColorSelected decides about an unset colour only once attached.
    const std::optional<qint64> stored = container() ? container()->themeSettingProvider.value().primaryColor : std::nullopt;
    QVariantList list;
    for (const PaletteColor& entry : themeColorPalette()) {
        // The cast keeps the low 32 bits, read as alpha, red, green and blue, and fromRgba keeps
        // the alpha: 0x80112233 would give alpha 128 and red 17.
        list.append(QVariantMap { { u"name"_s, entry.name }, { u"color"_s, QColor::fromRgba(QRgb(entry.value)) },
            { u"selected"_s, attached() && isPaletteColorSelected(stored, entry.value) } });
    }
    return list;
}

QVariantList ThemeSettingsModel::languages() const
{
    const std::optional<QString> stored = container() ? container()->appSettingProvider.value().locale : std::nullopt;
    QVariantList list;
    for (const LanguageOption& option : languageOptions()) {
        list.append(QVariantMap { { u"flag"_s, option.flag }, { u"flagImage"_s, flagAssetFor(option.country) },
            { u"name"_s, option.label() },
            { u"selected"_s, attached() && isLanguageSelected(stored, option.code) } });
    }
    return list;
}

void ThemeSettingsModel::chooseMode(int index)
{
    // With three options the indexes 0 to 2 pass, while -1 and 3 are ignored and leave the state
    // as it is.
    if (!container() || index < 0 || index >= themeModeOptions().size())
        return;
    const ThemeMode mode = themeModeOptions().at(index).mode;
    container()->themeSettingProvider.updateState([mode](const ThemeProps& props) { return setThemeMode(props, mode); });
}

void ThemeSettingsModel::chooseColor(int index)
{
    if (!container() || index < 0 || index >= themeColorPalette().size())
        return;
    const qint64 color = themeColorPalette().at(index).value;
    // The updater starts from the props the provider passes in, not from a copy read earlier.
    container()->themeSettingProvider.updateState([color](const ThemeProps& props) { return setPrimaryColor(props, color); });
}

void ThemeSettingsModel::chooseLanguage(int index)
{
    if (!container() || index < 0 || index >= languageOptions().size())
        return;
    // An option's code may be none, and that is passed on as the choice itself, not taken for a
    // missing one.
    const std::optional<QString> code = languageOptions().at(index).code;
    container()->appSettingProvider.updateState([code](const AppSettingProps& props) { return setAppLocale(props, code); });
}

} // namespace vantorel
