#pragma once

// The pages the More tab leads to, and how they are opened: each in an app
// page route on the root navigator, handed its close callback.

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

enum class MorePage { tickets, preferences, basicSettings, advancedConfig, about, runLog };

QUrl morePageSource(MorePage page);
// The view of the home shell's More tab and of the update dialog.
QUrl moreTabSource();
QUrl updateDialogSource();
// Registers the More tab with the home shell and the update dialog's view.
void registerMorePages();

// The More tab's openings, for QML.
class PanelMoreNavigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(PanelMoreNavigator)

public:
    explicit PanelMoreNavigator(QObject* parent = nullptr);
    ~PanelMoreNavigator() override;

    Q_INVOKABLE void openTickets();
    Q_INVOKABLE void openPreferences();
    Q_INVOKABLE void openBasicSettings();
    Q_INVOKABLE void openAdvancedConfig();
    Q_INVOKABLE void openAbout();
    Q_INVOKABLE void openRunLog();

private:
    void open(MorePage page);
};

} // namespace vantorel
