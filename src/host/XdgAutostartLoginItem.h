#pragma once

#include "host/LoginItemService.h"

#include <QString>

namespace vantorel::host {

// Launch at login on Linux desktops: an XDG autostart entry.
class XdgAutostartLoginItem final : public LoginItemService {
public:
    // autostartDir: the "autostart" folder of the user's configuration folder.
    XdgAutostartLoginItem(QString autostartDir, QString executablePath);

    // The user's autostart folder ($XDG_CONFIG_HOME/autostart).
    static QString defaultAutostartDir();

    bool isEnabled() const override;
    void setEnabled(bool enabled) override;

    QString entryPath() const;

private:
    QString m_dir;
    QString m_executable;
};

} // namespace vantorel::host
