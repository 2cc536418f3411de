/*
 * Turns the stored proxies style into sections of chips for QML and turns a tapped chip back into
 * a stored style. Until a controller is attached, sections() is empty and choose() does nothing.
 * After that, sections() reads the style provider afresh on each call, and a change of that
 * provider or of the language makes QML read it again. The field strings given out by sections()
 * are the ones withChoice() compares against, so the two must change together.
 */
#include "pages/main/proxies/ProxiesStyleSheetModel.h"

#include "common/EnumInfo.h"
#include "l10n/AppLocalizations.h"
#include "pages/main/proxies/ProxiesPageServices.h"
#include "store/AppController.h"
#include "store/state/Announce.h"

namespace vantorel {

namespace {

// One chip. The name must be the spelling enumFromName() knows for the enum value, as it is parsed
// both here and when the chip is chosen; labelKey only picks the text.
struct Option {
    const char* name;
    const char* labelKey;
    // Material icon code point; empty for none.
    const char16_t* icon;
};

QVariantMap optionEntry(const Option& option, const QString& label, bool selected)
{
    return { { QStringLiteral("name"), QString::fromLatin1(option.name) }, { QStringLiteral("label"), label },
        { QStringLiteral("icon"), QString::fromUtf16(option.icon) }, { QStringLiteral("selected"), selected } };
}

// E comes from the current value, so the options' names are looked up in the same enum as the
// stored field.
template <class E>
QVariantMap section(
    const char* key, const char* field, double spacing, E current, std::initializer_list<Option> options)
{
    QVariantList entries;
    for (const Option& option : options) {
        // The lookup gives an optional: a name the enum does not know compares unequal to current,
        // so its chip is shown but not selected.
        const auto value = enumFromName<E>(QString::fromLatin1(option.name));
        const QString label = l10n::AppLocalizations::textForKey(QString::fromLatin1(option.labelKey));
        entries.append(optionEntry(option, label, value == current));
    }
    // The key serves twice, as the section's identity and as the text key of its title; the field
    // is what QML hands back to choose().
    return { { QStringLiteral("key"), QString::fromLatin1(key) },
        { QStringLiteral("title"), l10n::AppLocalizations::textForKey(QString::fromLatin1(key)) },
        { QStringLiteral("field"), QString::fromLatin1(field) }, { QStringLiteral("spacing"), spacing },
        { QStringLiteral("options"), entries } };
}

// Leaves target untouched when the option is unknown and reports that through the result.
template <class E> bool assign(E& target, const QString& option)
{
    const auto value = enumFromName<E>(option);
    if (value)
        target = *value;
    return value.has_value();
}

} // namespace

ProxiesStyleSheetModel::ProxiesStyleSheetModel(QObject* parent)
    : QObject(parent)
{
    // The section titles and chip labels are texts.
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &ProxiesStyleSheetModel::titleChanged);
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &ProxiesStyleSheetModel::sectionsChanged);
}

ProxiesStyleSheetModel::~ProxiesStyleSheetModel() = default;

void ProxiesStyleSheetModel::componentComplete()
{
    // A controller attached by hand before completion wins. Without services or a controller the
    // model stays detached.
    const ProxiesPageServices* services = proxiesPageServices(this);
    if (!m_controller && services && services->controller)
        attach(*services->controller);
}

void ProxiesStyleSheetModel::attach(AppController& controller)
{
    m_controller = &controller;
    m_subscription = announce(
        controller.container().proxiesStyleSettingProvider, this, &ProxiesStyleSheetModel::sectionsChanged);
    // Sections read before this point were empty, so bindings have to read them again.
    Q_EMIT sectionsChanged();
}

QString ProxiesStyleSheetModel::title() const
{
    return l10n::AppLocalizations::current().settings();
}

QVariantList ProxiesStyleSheetModel::sections() const
{
    if (!m_controller)
        return {};
    const ProxiesStyleProps& style = m_controller->container().proxiesStyleSettingProvider.value();
    // Each section's second argument is the field name for withChoice(), which can differ from the
    // key: "size" edits cardType, for example.
    QVariantList result {
        section("style", "type", 8, style.type, { { "tab", "tab", u"\ue8eb" }, { "list", "list", u"\ue896" } }),
        section("sort", "sortType", 8, style.sortType,
            { { "none", "defaultText", u"\ue164" }, { "delay", "delay", u"\ue9e4" }, { "name", "name", u"\ue053" } }),
        section("layout", "layout", 16, style.layout,
            { { "loose", "loose", u"" }, { "standard", "standard", u"" }, { "tight", "tight", u"" } }),
        section("size", "cardType", 8, style.cardType,
            // The standard card size reads "Standard", the layout's text.
            { { "expand", "standard", u"" }, { "shrink", "shrink", u"" }, { "min", "min", u"" } }),
    };
    // Only the list layout has group headers with icons.
    if (style.type == ProxiesType::list)
        result.append(section("iconStyle", "iconStyle", 8, style.iconStyle,
            { { "none", "none", u"" }, { "standard", "standard", u"" }, { "icon", "onlyIcon", u"" } }));
    // Four sections in the tab layout, five in the list layout.
    return result;
}

// Needs an attached controller; choose() checks that first.
std::optional<ProxiesStyleProps> ProxiesStyleSheetModel::withChoice(const QString& field, const QString& option) const
{
    // A copy, so the other fields keep their stored values: field "sortType" with option "delay"
    // changes sortType alone.
    ProxiesStyleProps next = m_controller->container().proxiesStyleSettingProvider.value();
    bool known = false;
    if (field == u"type")
        known = assign(next.type, option);
    else if (field == u"sortType")
        known = assign(next.sortType, option);
    else if (field == u"layout")
        known = assign(next.layout, option);
    else if (field == u"cardType")
        known = assign(next.cardType, option);
    else if (field == u"iconStyle")
        known = assign(next.iconStyle, option);
    // An unknown field matches no branch and an unknown option fails in assign(); both end here.
    if (!known)
        return std::nullopt;
    return next;
}

void ProxiesStyleSheetModel::choose(const QString& field, const QString& option)
{
    if (!m_controller)
        return;
    const std::optional<ProxiesStyleProps> next = withChoice(field, option);
    // The updater ignores the state it is given, as next was just built from the current one. It
    // refers to a local, so it must run before this method returns.
    if (next)
        m_controller->container().proxiesStyleSettingProvider.updateState(
            [&next](const ProxiesStyleProps&) { return *next; });
}

} // namespace vantorel
