/*
 * Declares the QML face of the switches as thin inline accessors over one shared reader and one
 * shared writer. A setter emits nothing itself: it changes the settings provider, and the listener
 * set up in subscribe turns that change into the matching signal. A new switch therefore needs its
 * property, accessors and signal here and a row in the table of the source file.
 */
#pragma once

// The application page's eight switches: each reads one field of the
// application settings and writes a copy with only that field changed.

#include "model/config/AppSettingProps.h"
#include "pages/settings/SettingsPageModel.h"

namespace vantorel {

// Not final: QML derives from element types.
class ApplicationSettingsModel : public vantorel::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ApplicationSettingsModel)
    Q_PROPERTY(bool minimizeOnExit READ minimizeOnExit WRITE setMinimizeOnExit NOTIFY minimizeOnExitChanged)
    Q_PROPERTY(bool autoLaunch READ autoLaunch WRITE setAutoLaunch NOTIFY autoLaunchChanged)
    Q_PROPERTY(bool silentLaunch READ silentLaunch WRITE setSilentLaunch NOTIFY silentLaunchChanged)
    Q_PROPERTY(bool autoRun READ autoRun WRITE setAutoRun NOTIFY autoRunChanged)
    Q_PROPERTY(bool tabAnimation READ tabAnimation WRITE setTabAnimation NOTIFY tabAnimationChanged)
    Q_PROPERTY(bool logcat READ logcat WRITE setLogcat NOTIFY logcatChanged)
    Q_PROPERTY(bool closeConnections READ closeConnections WRITE setCloseConnections NOTIFY closeConnectionsChanged)
    Q_PROPERTY(bool onlyStatisticsProxy READ onlyStatisticsProxy WRITE setOnlyStatisticsProxy NOTIFY
            onlyStatisticsProxyChanged)

public:
    explicit ApplicationSettingsModel(QObject* parent = nullptr);
    ~ApplicationSettingsModel() override;

    // The member pointer picks the field at compile time, so a getter and its setter must name the
    // same one. These accessors set the pattern for those below.
    bool minimizeOnExit() const { return read(&AppSettingProps::minimizeOnExit); }
    void setMinimizeOnExit(bool value) { write(&AppSettingProps::minimizeOnExit, value); }
    bool autoLaunch() const { return read(&AppSettingProps::autoLaunch); }
    void setAutoLaunch(bool value) { write(&AppSettingProps::autoLaunch, value); }
    bool silentLaunch() const { return read(&AppSettingProps::silentLaunch); }
    void setSilentLaunch(bool value) { write(&AppSettingProps::silentLaunch, value); }
    bool autoRun() const { return read(&AppSettingProps::autoRun); }
    void setAutoRun(bool value) { write(&AppSettingProps::autoRun, value); }
    // The property name differs from the stored field, isAnimateToPage; the table in the source
    // file pairs that field with tabAnimationChanged.
    bool tabAnimation() const { return read(&AppSettingProps::isAnimateToPage); }
    void setTabAnimation(bool value) { write(&AppSettingProps::isAnimateToPage, value); }
    // Stored as openLogs, so a change of that field is what announces logcat.
    bool logcat() const { return read(&AppSettingProps::openLogs); }
    void setLogcat(bool value) { write(&AppSettingProps::openLogs, value); }
    bool closeConnections() const { return read(&AppSettingProps::closeConnections); }
    void setCloseConnections(bool value) { write(&AppSettingProps::closeConnections, value); }
    bool onlyStatisticsProxy() const { return read(&AppSettingProps::onlyStatisticsProxy); }
    void setOnlyStatisticsProxy(bool value) { write(&AppSettingProps::onlyStatisticsProxy, value); }

Q_SIGNALS:
    void minimizeOnExitChanged();
    void autoLaunchChanged();
    void silentLaunchChanged();
    void autoRunChanged();
    void tabAnimationChanged();
    void logcatChanged();
    void closeConnectionsChanged();
    void onlyStatisticsProxyChanged();

protected:
    void subscribe(ProviderContainer& container) override;

private:
    // Gives false while there is no container, whatever the field's own default is.
    bool read(bool AppSettingProps::*field) const;
    // Does nothing while there is no container; the value is dropped, not kept for later.
    void write(bool AppSettingProps::*field, bool value);
};

} // namespace vantorel
