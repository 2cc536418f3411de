/*
 * Loads the store's plans and presents them to QML as display rows. load() starts a detached
 * runLoad with a fresh generation number; the coroutine gathers either plans or a failure text and
 * stores the result only if its number is still the newest. The raw records stay in m_plans:
 * plans() builds its rows from them on each read, and selectPlan hands the chosen record to the
 * purchase page.
 */
#include "pages/panel/store/OnlineStoreModel.h"

#include "account/AccountApi.h"
#include "account/AccountLog.h"
#include "account/AccountSession.h"
#include "account/AnswerRecords.h"
#include "common/Detached.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/store/StoreLogic.h"
#include "pages/panel/store/StoreRoutes.h"

#include <QPointer>

namespace vantorel {

OnlineStoreModel::OnlineStoreModel(QObject* parent)
    : AuthPageModel(parent)
{
    // "Unknown Plan" follows the language.
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &OnlineStoreModel::changed);
}

QVariantList OnlineStoreModel::plans() const
{
    QVariantList list;
    for (qsizetype i = 0; i < m_plans.size(); ++i) {
        const Json& plan = m_plans[i];
        const auto name = plan.find("name");
        // A plan with a missing or null name gets the translated placeholder and is never marked
        // as current.
        const bool named = name != plan.end() && !name->is_null();
        const QString nameText = named ? answerrecord::textForm(*name) : QString();
        QStringList lines;
        for (const QString& line : reducePlanDescription(answerrecord::textMember(plan, "content", QString())))
            lines.append(planLineText(line));
        // The row's key is the plan's id as text, or its position when it has none, so a second
        // plan without an id gets "1".
        const auto id = plan.find("id");
        list.append(QVariantMap {
            { QStringLiteral("name"), named ? nameText : l10n::AppLocalizations::current().panelPlanUnknown() },
            { QStringLiteral("lines"), lines },
            { QStringLiteral("current"), named && nameText == m_currentPlanName },
            { QStringLiteral("key"),
                id != plan.end() && !id->is_null() ? answerrecord::textForm(*id) : QString::number(i) },
        });
    }
    return list;
}

void OnlineStoreModel::load()
{
    // The number goes up before the coroutine starts: with load 1 still waiting, a second call
    // makes it 2, and load 1 then fails the comparison after its wait.
    runDetached(runLoad(++m_generation), QStringLiteral("store plans"));
}

QCoro::Task<void> OnlineStoreModel::runLoad(int generation)
{
    // The page can be destroyed while the request runs, so after the wait no member may be touched
    // before this pointer is checked.
    QPointer<OnlineStoreModel> self(this);
    m_loading = true;
    Q_EMIT changed();
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    std::optional<QString> failure;
    std::optional<QList<Json>> plans;
    try {
        AccountSession* session = m_services.session;
        AccountApi* api = m_services.api;
        if (!session || !api)
            throw std::runtime_error("no account service");
        const std::optional<UserInfo> user = session->loadCachedUserInfo();
        // Set before the request, so the current plan's name is refreshed even when the plans then
        // fail to load.
        m_currentPlanName = user && user->planName ? *user->planName : QString();
        const QString token = session->cachedToken();
        const Json answer = co_await api->shop(token);
        const auto data = answer.find("data");
        // The status must be the number 1. A missing status compares as null and the text "1" does
        // not match, so both take the failure branch.
        if (answer.value("status", Json()) == Json(1) && data != answer.end() && data->is_array()) {
            QList<Json> list;
            for (const Json& plan : *data)
                list.append(answerrecord::requireObject(plan, QStringLiteral("Plan")));
            // Moved only after the whole loop, so a record that throws leaves plans unset rather
            // than half filled.
            plans = std::move(list);
        } else {
            const QString msg = answerrecord::textMember(answer, "msg", QString());
            failure = msg.isEmpty() ? texts.panelLoadFailed() : msg;
        }
    } catch (const std::exception& error) {
        AccountLog::warn(QStringLiteral("[store] plans not loaded: ") + QString::fromUtf8(error.what()));
        failure = texts.panelLoadFailed();
    }
    // Only the newest load shows, and only on a page still shown.
    if (!self || generation != m_generation)
        co_return;
    // Each path above sets either plans or failure, which is why failure can be read without a
    // check below.
    if (plans) {
        m_plans = std::move(*plans);
        m_errorText.clear();
    } else if (m_plans.isEmpty()) {
        // An earlier load that brought an empty list leaves nothing to keep, so the message is
        // shown in the page here too.
        m_errorText = *failure;
    } else {
        toast(*failure, false);
    }
    // An outdated load has returned by now, so it cannot end the loading state of the newer one.
    m_loading = false;
    Q_EMIT changed();
}

void OnlineStoreModel::selectPlan(int index)
{
    if (index < 0 || index >= m_plans.size())
        return;
    pushStorePage(this, m_services, StorePage::purchase, { { QStringLiteral("plan"), jsonToVariantMap(m_plans[index]) } });
}

} // namespace vantorel
