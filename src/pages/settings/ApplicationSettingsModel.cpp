/*
 * Backs the page's boolean switches with one table that pairs a settings field with the signal
 * announcing it. When the settings change, the table is walked and only the signals whose field
 * differs are emitted. The getters and setters in the header funnel through read and write, which
 * take the field as a member pointer.
 */
#include "pages/settings/ApplicationSettingsModel.h"

#include "store/ProviderContainer.h"

namespace vantorel {

namespace {

using Announce = void (ApplicationSettingsModel::*)();

struct Row {
    bool AppSettingProps::*field;
    Announce changed;
};

// A field without a row can still be read and written, but QML bindings on it are not told when it
// changes.
constexpr Row kRows[] = {
    { &AppSettingProps::minimizeOnExit, &ApplicationSettingsModel::minimizeOnExitChanged },
    { &AppSettingProps::autoLaunch, &ApplicationSettingsModel::autoLaunchChanged },
    { &AppSettingProps::silentLaunch, &ApplicationSettingsModel::silentLaunchChanged },
    { &AppSettingProps::autoRun, &ApplicationSettingsModel::autoRunChanged },
    { &AppSettingProps::isAnimateToPage, &ApplicationSettingsModel::tabAnimationChanged },
    { &AppSettingProps::openLogs, &ApplicationSettingsModel::logcatChanged },
    { &AppSettingProps::closeConnections, &ApplicationSettingsModel::closeConnectionsChanged },
    { &AppSettingProps::onlyStatisticsProxy, &ApplicationSettingsModel::onlyStatisticsProxyChanged },
};

} // namespace

ApplicationSettingsModel::ApplicationSettingsModel(QObject* parent)
    : SettingsPageModel(parent)
{
}

ApplicationSettingsModel::~ApplicationSettingsModel() = default;

void ApplicationSettingsModel::subscribe(ProviderContainer& c)
{
    keep(c.appSettingProvider.listen([this](const AppSettingProps& a, const AppSettingProps& b) {
        for (const Row& row : kRows) {
            if (a.*row.field != b.*row.field)
                (this->*row.changed)();
        }
    }));
    // Bindings evaluated before there was a container hold false, so each property is announced
    // once here without comparing.
    for (const Row& row : kRows)
        (this->*row.changed)();
}

bool ApplicationSettingsModel::read(bool AppSettingProps::*field) const
{
    return container() && container()->appSettingProvider.value().*field;
}

void ApplicationSettingsModel::write(bool AppSettingProps::*field, bool value)
{
    if (!container())
        return;
    container()->appSettingProvider.updateState([field, value](const AppSettingProps& props) {
        AppSettingProps copy = props;
        copy.*field = value;
        return copy;
    });
}

} // namespace vantorel
