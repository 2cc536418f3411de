#pragma once

// Which view each settings entry opens, and the opening and closing of the
// settings pages. The pages of this folder are known here; a page of another
// folder registers with setSettingsPageSource; until then an entry opens the
// shell's page place.
//
// Entry names: "theme", "backupAndRestore", "hotkeyManagement",
// "basicConfig", "advancedConfig", "application", "developer", "network",
// "dns", "addedRules", "script"; the account layer's "panelAdvancedConfig"
// and the "landingProxy" page it opens.

#include "model/view/ViewEnums.h"
#include "pages/settings/SettingsPageModel.h"

#include <QUrl>

#include <functional>

namespace vantorel {

void setSettingsPageSource(const QString& entry, const QUrl& source);
QUrl settingsPageSource(const QString& entry);
// The view of a navigation page opened from the tools page's cards.
void setNavigationPageSources(std::function<QUrl(PageLabel)> sources);
QUrl navigationPageSource(PageLabel label);

// Not final: QML derives from element types.
class SettingsPages : public vantorel::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(SettingsPages)

public:
    explicit SettingsPages(QObject* parent = nullptr);
    ~SettingsPages() override;

    // Pushes the entry's page above the current one.
    Q_INVOKABLE void open(const QString& entry);
    // Pushes the page of a navigation label ("requests", ...).
    Q_INVOKABLE void openNavigationPage(const QString& label);
    // Closes the page that holds the context while it is on top.
    Q_INVOKABLE void leave(QObject* context);

protected:
    void subscribe(ProviderContainer&) override { }

private:
    void push(const QUrl& view);
};

} // namespace vantorel
