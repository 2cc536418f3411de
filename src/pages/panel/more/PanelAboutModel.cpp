/*
 * Shows the app version on the About page and runs the update check the user asks for. The version
 * is read when the page starts, and m_checking both drives the busy state and turns away a second
 * check.
 */
#include "pages/panel/more/PanelAboutModel.h"

#include "common/AppVersion.h"
#include "common/Detached.h"
#include "pages/panel/more/UpdateCheck.h"

#include <QPointer>

namespace vantorel {

PanelAboutModel::PanelAboutModel(QObject* parent)
    : PanelPageModel(parent)
{
}

PanelAboutModel::~PanelAboutModel() = default;

QString PanelAboutModel::versionText() const
{
    return m_version.isEmpty() ? QStringLiteral("...") : QStringLiteral("v") + m_version;
}

void PanelAboutModel::started()
{
    m_version = appVersion();
    Q_EMIT versionChanged();
}

void PanelAboutModel::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    Q_EMIT checkingChanged();
}

void PanelAboutModel::checkForUpdates()
{
    runDetached(checkForUpdateFromAbout(), QStringLiteral("update check"));
}

QCoro::Task<> PanelAboutModel::checkForUpdateFromAbout()
{
    if (m_checking)
        co_return;
    // The page may be destroyed while the check is awaited, so the flag is cleared through a
    // guarded pointer and not through this.
    QPointer<PanelAboutModel> self(this);
    setChecking(true);
    QCoro::Task<> checking = checkForUpdate(this, m_services, false);
    co_await checking;
    if (self)
        self->setChecking(false);
}

} // namespace vantorel
