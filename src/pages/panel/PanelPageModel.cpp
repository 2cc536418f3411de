/*
 * Gives panel page view models a common start and guards their effects on the screen. QML
 * completion looks up the engine's services and passes them to attach, which stores them and calls
 * started the first time. Toasts and page pushes first ask shown, so a late result does not show
 * up over another page.
 */
#include "pages/panel/PanelPageModel.h"

#include "account/AccountSession.h"
#include "components/PanelToasts.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/auth/AuthRequests.h"
#include "pages/panel/home/PanelHelpers.h"

#include <QQuickItem>

namespace vantorel {

PanelPageModel::PanelPageModel(QObject* parent)
    : QObject(parent)
{
}

PanelPageModel::~PanelPageModel() = default;

void PanelPageModel::componentComplete()
{
    // Without services the model stays unstarted until attach is called from outside.
    if (const PanelPageServices* services = panelPageServices(this))
        attach(*services);
}

void PanelPageModel::attach(const PanelPageServices& services)
{
    m_services = services;
    if (m_started)
        return;
    // Set before the call, so an attach made from within started cannot start the page twice.
    m_started = true;
    started();
}

QQuickItem* PanelPageModel::page() const
{
    for (QObject* up = parent(); up; up = up->parent()) {
        if (auto* item = qobject_cast<QQuickItem*>(up))
            return item;
    }
    return nullptr;
}

bool PanelPageModel::shown() const
{
    QQuickItem* item = page();
    // An item that has left the scene has no window.
    return !item || item->window();
}

void PanelPageModel::toast(const QString& text, bool success) const
{
    if (!shown())
        return;
    if (success)
        showSuccessToast(text);
    else
        showErrorToast(text);
}

void PanelPageModel::pushPage(const QUrl& source, const QVariantMap& properties) const
{
    if (shown())
        pushPanelPage(const_cast<PanelPageModel*>(this), source, properties);
}

QString PanelPageModel::cachedToken() const
{
    return m_services.session ? m_services.session->cachedToken() : QString();
}

QString PanelPageModel::failureMessage(const QString& prefix, const std::exception& error, const QString& context)
{
    return failureText(prefix, error, context, l10n::AppLocalizations::current().panelResponseParseFailed());
}

} // namespace vantorel
