/*
 * Runs the login page: shows the service's description, offers the interface language and signs in
 * with e-mail and password. started() subscribes to the stored locale and launches
 * loadLoginConfig(), which shows the cached description, then fetches the configuration and renews
 * what is cached. submit() runs submitLogin(), whose token goes to the handoff, while m_loading
 * bars a second attempt. Both coroutines run detached and can outlive the page, so they work on a
 * copy of the services and reach the page through a QPointer after a wait.
 */
#include "pages/panel/auth/PanelLoginModel.h"

#include "account/AccountApi.h"
#include "account/AccountLog.h"
#include "account/AccountSession.h"
#include "account/ApiHelper.h"
#include "common/Detached.h"
#include "components/CountryFlags.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/auth/AuthRequests.h"
#include "pages/panel/auth/LoginHandoff.h"
#include "pages/panel/more/ContactSupport.h"
#include "components/ThemeChoices.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"

#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

namespace vantorel {

namespace {

const QString kAppDescriptionKey = QStringLiteral("app_description");

// Strings come back unquoted and null as empty; other values become their JSON text, so the number
// 1 and the string "1" both give "1".
QString textForm(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

} // namespace

PanelLoginModel::PanelLoginModel(QObject* parent)
    : AuthPageModel(parent)
{
    // The labels depend on the interface language, so the menu has to be read again when it
    // changes.
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &PanelLoginModel::languageItemsChanged);
}

PanelLoginModel::~PanelLoginModel() = default;

void PanelLoginModel::started()
{
    if (m_services.container) {
        // The subscription is kept in a member so that it lasts as long as the page; it reports
        // changes of the locale field.
        m_settings = announceFields(m_services.container->appSettingProvider, this,
            onField(&AppSettingProps::locale, &PanelLoginModel::currentLanguageChanged));
        // Before the services came, currentLanguage() answered "auto"; this makes bindings read
        // the stored locale.
        Q_EMIT currentLanguageChanged();
    }
    runDetached(loadLoginConfig(), QStringLiteral("login config"));
}

void PanelLoginModel::setEmail(const QString& email)
{
    if (m_email == email)
        return;
    m_email = email;
    Q_EMIT emailChanged();
}

void PanelLoginModel::setPassword(const QString& password)
{
    if (m_password == password)
        return;
    m_password = password;
    Q_EMIT passwordChanged();
}

void PanelLoginModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void PanelLoginModel::setDescription(const QString& text)
{
    if (m_description == text)
        return;
    m_description = text;
    Q_EMIT descriptionTextChanged();
}

QVariantList PanelLoginModel::languageItems() const
{
    // The same choices, and flag images, as the other language pickers.
    QVariantList items;
    for (const LanguageOption& option : languageOptions()) {
        // An option without a code stands for the automatic choice and gets the value "auto", the
        // same word that currentLanguage() returns, so the menu can find the current entry.
        items.append(QVariantMap { { QStringLiteral("value"), option.code.value_or(QStringLiteral("auto")) },
            { QStringLiteral("flag"), option.flag }, { QStringLiteral("flagImage"), flagAssetFor(option.country) },
            { QStringLiteral("label"), option.label() } });
    }
    return items;
}

QString PanelLoginModel::currentLanguage() const
{
    if (!m_services.container)
        return QStringLiteral("auto");
    return m_services.container->appSettingProvider.value().locale.value_or(QStringLiteral("auto"));
}

void PanelLoginModel::selectLanguage(const QString& value)
{
    if (!m_services.container)
        return;
    // Copies the settings and changes the locale alone, so the other fields survive. "auto" is
    // stored as no locale, the reverse of what currentLanguage() does; the subscription from
    // started() then announces the change.
    m_services.container->appSettingProvider.update([&value](const AppSettingProps& props) {
        AppSettingProps next = props;
        next.locale = value == QStringLiteral("auto") ? std::nullopt : std::optional<QString>(value);
        return next;
    });
}

void PanelLoginModel::contactSupport()
{
    openContactSupport(this);
}

std::optional<QString> PanelLoginModel::readAppDescription() const
{
    if (!m_services.session)
        return std::nullopt;
    // An unreadable preference counts as absent: the page then waits for the fetched description
    // instead of failing.
    try {
        return m_services.session->preferences().getString(kAppDescriptionKey);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void PanelLoginModel::saveAppDescription(const QString& text) const
{
    if (m_services.session)
        m_services.session->preferences().setString(kAppDescriptionKey, text);
}

QCoro::Task<void> PanelLoginModel::loadLoginConfig()
{
    QPointer<PanelLoginModel> self(this);
    // Shown before any request, so the page has a description while the fetch runs, or when it
    // fails.
    if (const std::optional<QString> cached = readAppDescription())
        setDescription(*cached);
    // Copied because m_services goes with the page, while the rest of this coroutine can run after
    // the page has closed.
    const PanelPageServices services = m_services;
    if (!services.api || !services.session)
        co_return;
    // The services go with the engine that made the page, and the fetch
    // outlives the page: a wait that ends after the app has gone stops here.
    const QPointer<QQmlEngine> engine(qmlEngine(this));
    // Remembers whether there was an engine at all. A model made outside QML has none, and its
    // null pointer must not be taken for an engine that has been destroyed.
    const bool engineScoped = engine != nullptr;
    const auto servicesGone = [&engine, engineScoped] { return engineScoped && !engine; };
    try {
        if (ApiHelper::baseURL().isEmpty()) {
            AccountLog::app(QStringLiteral("[LoginScreen] baseURL not ready, retrying discovery..."));
            // Gives discovery up to kDiscoveryWait, 6 seconds, to supply the address. The result
            // is not used; the base URL is read again below.
            if (services.waitForBaseUrl) {
                QCoro::Task<std::optional<QString>> waiting = services.waitForBaseUrl(kDiscoveryWait);
                co_await waiting;
            }
        }
        // Has to come right after the wait and before the services are used, since they may have
        // gone with the engine in the meantime.
        if (servicesGone())
            co_return;
        if (ApiHelper::baseURL().isEmpty()) {
            AccountLog::app(QStringLiteral("[LoginScreen] discovery still failed, skip config fetch"));
            co_return;
        }
        QCoro::Task<Json> fetching = services.api->config(AccountApi::Client::Login);
        const Json answer = co_await fetching;
        if (servicesGone())
            co_return;
        QStringList keys;
        for (auto it = answer.begin(); it != answer.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        AccountLog::app(QStringLiteral("[LoginScreen] config result keys: ") + keys.join(QStringLiteral(", ")));
        const Json status = answer.value("status", Json());
        // More lenient than answerSucceeded() alone: the string "1" is accepted as well as the
        // number. Any other status ends here, leaving the cached configuration and description as
        // they were.
        if (!answerSucceeded(answer) && textForm(status) != QStringLiteral("1")) {
            AccountLog::app(QStringLiteral("[LoginScreen] config status=") + textForm(status));
            co_return;
        }
        // The configuration is either the object under "data" or, without one, the answer itself.
        const Json config = answer.contains("data") && answer["data"].is_object() ? answer["data"] : answer;
        // Saved without asking whether the page still exists, so a fetch that outlasts it still
        // renews the cache.
        services.session->saveAppConfigCache(config);
        QString description;
        if (config.contains("appDescription"))
            description = textForm(config["appDescription"]);
        else if (answer.contains("appDescription"))
            description = textForm(answer["appDescription"]);
        AccountLog::app(QStringLiteral("[LoginScreen] appDescription: ") + description);
        // An empty or missing description changes nothing: the text on the page and the saved one
        // both stay.
        if (!description.isEmpty()) {
            if (self)
                self->saveAppDescription(description);
            if (self)
                self->setDescription(description);
        }
    } catch (const std::exception& error) {
        AccountLog::app(QStringLiteral("[_loadConfig] Failed: ") + QString::fromUtf8(error.what()));
    }
}

void PanelLoginModel::submit()
{
    // Both the button and Enter lead here, and this stops a second request while one is running.
    if (m_loading)
        return;
    runDetached(submitLogin(), QStringLiteral("sign in"));
}

QCoro::Task<void> PanelLoginModel::submitLogin()
{
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    const QString email = m_email.trimmed();
    // Surrounding spaces are dropped from the password too, as the registration form does, so the
    // same typed text signs in. A password of spaces alone counts as empty.
    const QString password = m_password.trimmed();
    if (email.isEmpty() || password.isEmpty()) {
        toast(texts.panelEmailPasswordEmpty(), false);
        co_return;
    }
    const PanelPageServices services = m_services;
    if (!services.api || !services.session)
        co_return;
    QPointer<PanelLoginModel> self(this);
    // Set only after the checks, so each early return above leaves the button usable; both the
    // normal path and a caught exception reach the reset at the end.
    setLoading(true);
    try {
        QCoro::Task<Json> signingIn = services.api->login(email, password);
        const Json answer = co_await signingIn;
        const std::optional<QString> token = AccountApi::loginTokenOf(answer);
        // A token signs in whatever the status says.
        if (token) {
            // The user info is cached before the handoff starts, so it is already stored when the
            // profile set-up runs. Neither step needs the page, so closing it does not stop the
            // sign-in.
            services.session->cacheUserInfo(answer);
            if (self)
                self->toast(QStringLiteral("登录成功，欢迎回来 👋"), true);
            if (services.handoff)
                services.handoff->start(*token);
        } else if (self) {
            const std::optional<QString> message = answerMessage(answer);
            // A message of "Success" would mislead here, since no token came with it; it is
            // replaced by the no-token text, as is a missing message.
            self->toast(!message || *message == QStringLiteral("Success") ? texts.panelNoAuthToken() : *message, false);
        }
    } catch (const std::exception& error) {
        if (self)
            self->toast(failureText(QStringLiteral("网络请求失败: "), error, QStringLiteral("[Login] sign-in request")), false);
    }
    if (self)
        self->setLoading(false);
}

} // namespace vantorel
