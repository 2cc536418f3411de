/*
 * Turns settings and view mode into the page's cards through a chain of selectors: openLogs picks
 * the catalogue's items, these and the view mode go to moreToolsFor, and setItems makes its answer
 * the maps that QML reads. The selectors are built in that order because each one feeds the next.
 * developerMode is not cached but read from the provider on each call.
 */
#include "pages/settings/ToolsPageModel.h"

#include "common/EnumInfo.h"
#include "components/IconGlyphs.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"
#include "store/view/NavigationCatalogue.h"
#include "store/view/ViewSelectors.h"

namespace vantorel {

ToolsPageModel::ToolsPageModel(QObject* parent)
    : SettingsPages(parent)
{
}

ToolsPageModel::~ToolsPageModel() = default;

QVariantList ToolsPageModel::settingsEntries()
{
    const auto entry = [](const char* name, char16_t glyph) {
        return QVariantMap { { QStringLiteral("entry"), QString::fromLatin1(name) },
            { QStringLiteral("glyph"), QString(QChar(glyph)) } };
    };
    return { entry("theme", 0xe41d), entry("backupAndRestore", 0xe627), entry("hotkeyManagement", 0xe312),
        entry("basicConfig", 0xe3c9), entry("advancedConfig", 0xe869), entry("application", 0xe8b8) };
}

bool ToolsPageModel::developerMode() const
{
    // False as long as there is no container.
    return container() && container()->appSettingProvider.value().developerMode;
}

void ToolsPageModel::subscribe(ProviderContainer& c)
{
    m_openLogs = select([](const AppSettingProps& s) { return s.openLogs; }, c.appSettingProvider);
    m_navigation = select(
        [](bool openLogs) { return NavigationItemsState { NavigationCatalogue::instance().items(openLogs) }; },
        m_openLogs);
    m_moreTools = select(&moreToolsFor, c.viewModeProvider, m_navigation);
    keep(m_moreTools.listen([this](const MoreToolsSelectorState&, const MoreToolsSelectorState& next) { setItems(next); }));
    keep(announceFields(c.appSettingProvider, this,
        onField(&AppSettingProps::developerMode, &ToolsPageModel::developerModeChanged)));
    // The listener takes the later states; the first is put in by hand, and developerMode is
    // announced because it may have answered false until now.
    setItems(m_moreTools.value());
    Q_EMIT developerModeChanged();
}

void ToolsPageModel::setItems(const MoreToolsSelectorState& state)
{
    QVariantList items;
    for (const NavigationItem& item : state.navigationItems) {
        items.append(QVariantMap { { QStringLiteral("label"), enumValueName(item.label) },
            { QStringLiteral("glyph"), iconGlyph(item.icon) },
            { QStringLiteral("description"), item.description.value_or(QString()) } });
    }
    // An equal list sends no signal, so QML does not read the property again for nothing.
    if (items == m_items)
        return;
    m_items = std::move(items);
    Q_EMIT navigationItemsChanged();
}

} // namespace vantorel
