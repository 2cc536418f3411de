/*
 * Takes the panel services from the engine when QML completes the page, or from attach(), and
 * calls started() only the first time.
 */
#include "pages/panel/auth/AuthPageModel.h"

#include "components/PanelToasts.h"

namespace vantorel {

AuthPageModel::AuthPageModel(QObject* parent)
    : QObject(parent)
{
}

AuthPageModel::~AuthPageModel() = default;

void AuthPageModel::componentComplete()
{
    if (const PanelPageServices* services = panelPageServices(this))
        attach(*services);
}

void AuthPageModel::attach(const PanelPageServices& services)
{
    // Replaced even after the start, so a later attach() swaps the services without running
    // started() again.
    m_services = services;
    if (m_started)
        return;
    m_started = true;
    started();
}

void AuthPageModel::toast(const QString& text, bool success) const
{
    showPageToast(const_cast<AuthPageModel*>(this), text, success);
}

} // namespace vantorel
