/*
 * Holds the fields of the landing proxy sheet as typed text and turns them into an entry on
 * saving. setEntry() fills the fields from a map, save() passes them through
 * landingEntryFromForm(), and the resulting map becomes the route's closing value, which
 * LandingProxyModel waits for.
 */
#include "pages/settings/LandingEditorModel.h"

#include "common/Detached.h"
#include "components/OverlayRoute.h"
#include "components/PanelToasts.h"
#include "components/RouteHelpers.h"
#include "pages/settings/LandingOperations.h"

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

LandingEditorModel::LandingEditorModel(QObject* parent)
    : SettingsPageModel(parent)
{
}

LandingEditorModel::~LandingEditorModel() = default;

void LandingEditorModel::setEntry(const QVariantMap& entry)
{
    m_entry = entry;
    const LandingForm form = entry.isEmpty() ? LandingForm {} : landingFormOf(landingEntryFromMap(entry));
    m_name = form.name;
    m_server = form.server;
    m_port = form.port;
    m_username = form.username;
    m_password = form.password;
    m_http = form.type == LandingProxyType::http;
    Q_EMIT formChanged();
}

QString LandingEditorModel::type() const
{
    return m_http ? u"http"_s : u"socks5"_s;
}

void LandingEditorModel::setType(const QString& type)
{
    // Any text other than "http" selects SOCKS5.
    const bool http = type == u"http";
    if (http == m_http)
        return;
    m_http = http;
    Q_EMIT formChanged();
}

void LandingEditorModel::save(QObject* context)
{
    LandingForm form;
    form.name = m_name;
    form.type = m_http ? LandingProxyType::http : LandingProxyType::socks5;
    form.server = m_server;
    form.port = m_port;
    form.username = m_username;
    form.password = m_password;
    // An empty entry map marks a new proxy; otherwise the old id is kept, so that the edit finds
    // its entry in the list again.
    const std::optional<QString> id
        = m_entry.isEmpty() ? std::nullopt : std::optional(m_entry.value(u"id"_s).toString());
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The microseconds since the epoch as decimal text, used as the id only when there is no old
    // one.
    const QString newId = QString::number(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    const LandingFormResult result = landingEntryFromForm(form, id, newId);
    if (!result.entry) {
        runDetached(showErrorToast(text(result.errorKey)), u"landing editor toast"_s);
        return;
    }
    if (OverlayRoute* route = enclosingRoute(context))
        route->close(landingEntryToMap(*result.entry));
}

void LandingEditorModel::cancel(QObject* context)
{
    // Closes without a map, which the waiting page takes as no change.
    if (OverlayRoute* route = enclosingRoute(context))
        route->close();
}

} // namespace vantorel
