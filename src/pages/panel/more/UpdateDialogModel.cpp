/*
 * Holds the update dialog's text and link and carries out its two buttons. Both go through
 * close(), which closes the assigned route; updateNow then checks the link with
 * isOpenableUpdateLink and passes it to the page services' openUrl. A language change announces
 * the shown message again, because the default text is translated.
 */
#include "pages/panel/more/UpdateDialogModel.h"

#include "components/OverlayRoute.h"
#include "components/PanelToasts.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/more/UpdateCheck.h"

#include <QUrl>

namespace vantorel {

UpdateDialogModel::UpdateDialogModel(QObject* parent)
    : QObject(parent)
{
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &UpdateDialogModel::shownMessageChanged);
}

UpdateDialogModel::~UpdateDialogModel() = default;

void UpdateDialogModel::setMessage(const QString& message)
{
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT changed();
    Q_EMIT shownMessageChanged();
}

void UpdateDialogModel::setLink(const QString& link)
{
    if (m_link == link)
        return;
    m_link = link;
    Q_EMIT changed();
}

void UpdateDialogModel::setRoute(QObject* route)
{
    if (m_route == route)
        return;
    m_route = route;
    Q_EMIT changed();
}

QString UpdateDialogModel::shownMessage() const
{
    return m_message.isEmpty() ? l10n::AppLocalizations::current().panelUpdateAvailableDesc() : m_message;
}

void UpdateDialogModel::close()
{
    // The guarded pointer is null once the route is destroyed, and the cast is null for another
    // type; in both cases nothing is closed.
    if (auto* route = qobject_cast<OverlayRoute*>(m_route))
        route->close();
}

void UpdateDialogModel::later()
{
    close();
}

void UpdateDialogModel::updateNow()
{
    // Read before closing: the close may take this model with the dialog.
    const QString link = m_link.trimmed();
    const PanelPageServices* services = panelPageServices(this);
    // A copy of the function, so that the steps after close() use locals only.
    const auto open = services ? services->openUrl : std::function<bool(const QUrl&)>();
    close();
    if (link.isEmpty())
        return;
    if (!isOpenableUpdateLink(link)) {
        showErrorToast(l10n::AppLocalizations::current().panelCannotOpenLink());
        return;
    }
    if (open)
        open(QUrl(link));
}

} // namespace vantorel
