/*
 * Turns the service's alert answer into a popup and limits how often alerts are asked for.
 * alertMayBeFetched() reads two stored preferences, the day of the last dismissal and the time of
 * the last fetch, which dismissAlertForDay() and recordAlertFetch() write. The fetch time is not
 * recorded by the check itself, so the caller has to do that. showAlertPopup() ties a model to a
 * route and waits on the overlay stack.
 */
#include "pages/panel/home/PanelAlert.h"

#include "account/AccountSession.h"
#include "account/SubscriptionSync.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "pages/panel/home/PanelHomeModel.h"
#include "shell/PageHelpers.h"

#include <QUrl>

namespace vantorel {

namespace {

QVariant variantOf(const Json& answer, const char* key)
{
    // A missing key and a value that is not a string both give an invalid variant, so a wrongly
    // typed field reads as absent.
    const auto it = answer.find(key);
    if (it == answer.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>()).trimmed();
}

// The one entry of a map stored under its own key.
std::optional<Json> entryOf(const AccountSession& session, const QString& key)
{
    const std::optional<Json> map = session.readJsonPreference(key);
    if (!map || !map->is_object())
        return std::nullopt;
    const auto it = map->find(key.toStdString());
    if (it == map->end())
        return std::nullopt;
    return std::optional<Json>(std::in_place, *it);
}

void saveEntry(AccountSession& session, const QString& key, Json value)
{
    // Starts from an empty map, so saving replaces whatever the preference held and exactly one
    // entry remains, nested under the same key that entryOf() looks up.
    Json map = Json::object();
    map[key.toStdString()] = std::move(value);
    session.saveJsonPreference(key, map);
}

} // namespace

std::optional<PanelAlert> alertOf(const Json& answer)
{
    if (!answer.is_object() || SubscriptionSync::statusOf(answer) != 1)
        return std::nullopt;
    PanelAlert alert;
    alert.title = textOrEmpty(variantOf(answer, "title"));
    alert.content = textOrEmpty(variantOf(answer, "context"));
    // The fallback also applies when "context" is present but blank, since the text is trimmed
    // before the test.
    if (alert.content.isEmpty())
        alert.content = textOrEmpty(variantOf(answer, "msg"));
    const QString image = variantOf(answer, "img").toString().trimmed();
    if (QUrl(image).scheme().toLower() == u"https")
        alert.image = image;
    // An image alone is not enough for a popup.
    if (alert.title.isEmpty() && alert.content.isEmpty())
        return std::nullopt;
    return alert;
}

bool alertMayBeFetched(const AccountSession& session, const QDateTime& now)
{
    const std::optional<Json> dismissed = entryOf(session, PanelHomeModel::alertDismissKey());
    // Compares calendar days as text, not elapsed hours: an alert dismissed at 23:50 may be
    // fetched again from midnight. An entry of another type is ignored.
    if (dismissed && dismissed->is_string()
        && QString::fromStdString(dismissed->get<std::string>()) == todayDateText(now.date()))
        return false;
    const std::optional<Json> fetched = entryOf(session, PanelHomeModel::alertFetchKey());
    // The comparison is strict, so a fetch exactly kAlertSpacingMs old no longer blocks.
    if (fetched && fetched->is_number_integer()
        && now.toMSecsSinceEpoch() - fetched->get<qint64>() < PanelHomeModel::kAlertSpacingMs)
        return false;
    return true;
}

void recordAlertFetch(AccountSession& session, const QDateTime& now)
{
    // Stored as an integer of milliseconds since the epoch; alertMayBeFetched() ignores a value of
    // any other type.
    saveEntry(session, PanelHomeModel::alertFetchKey(), Json(now.toMSecsSinceEpoch()));
}

void dismissAlertForDay(AccountSession& session, const QDate& today)
{
    saveEntry(session, PanelHomeModel::alertDismissKey(), Json(todayDateText(today).toStdString()));
}

PanelAlertModel::PanelAlertModel(PanelAlert alert, AccountSession* session, QDate today, QObject* parent)
    : QObject(parent)
    , m_alert(std::move(alert))
    , m_session(session)
    , m_today(today)
{
}

QString PanelAlertModel::imageSource() const
{
    if (m_alert.image.isEmpty())
        return {};
    return QStringLiteral("image://vantorel/") + QString::fromLatin1(QUrl::toPercentEncoding(m_alert.image));
}

void PanelAlertModel::setRoute(OverlayRoute* route, OverlayStack* stack)
{
    m_route = route;
    m_stack = stack;
}

void PanelAlertModel::close()
{
    // With a stack, only the top route is closed, so a popup covered by another overlay stays.
    // Without one there is no order to check and the route closes directly.
    if (m_route && (!m_stack || m_stack->isTop(m_route)))
        m_route->close();
}

void PanelAlertModel::dismissForToday()
{
    // The session is a plain pointer and may be null, in which case the popup closes and nothing
    // is stored; otherwise it must outlive the model.
    if (m_session)
        dismissAlertForDay(*m_session, m_today);
    close();
}

QCoro::Task<void> showAlertPopup(PanelAlert alert, AccountSession* session, QDate today, OverlayStack* stack)
{
    if (!stack)
        stack = OverlayStack::app();
    if (!stack)
        co_return;
    auto* model = new PanelAlertModel(std::move(alert), session, today);
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::Dialog;
    options.barrierColor = QColor(0, 0, 0, qRound(0.4 * 255));
    options.barrierDismissible = true;
    options.barrierLabel = QStringLiteral("Dismiss");
    options.enterDuration = 250;
    options.exitDuration = 250;
    auto* route = new OverlayRoute(options, model);
    // Ownership passes to the route, which deletes the model with itself.
    model->setParent(route);
    model->setRoute(route, stack);
    const QUrl view(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/home/PanelAlertPopup.qml"));
    QCoro::Task<QVariant> opening = stack->open(route, view);
    co_await opening;
}

} // namespace vantorel
