/*
 * Turns the container's provider list into row maps for QML and runs the update and side-load
 * actions as coroutines. componentComplete() passes the engine's services to attach(), which
 * listens to the list and to one updating flag per provider name. A change in either emits
 * sectionsChanged, and sections() then rebuilds its rows from the container's current values, so
 * no rows are cached here. The actions read the services and the provider before their first
 * await, and afterwards touch the view only if it still exists.
 */
#include "pages/main/proxies/ProvidersViewModel.h"

#include "common/AppLog.h"
#include "common/Detached.h"
#include "common/Formatting.h"
#include "components/Dialogs.h"
#include "components/EngineScoped.h"
#include "core/CoreError.h"
#include "components/MessageQueue.h"
#include "l10n/AppLocalizations.h"
#include "l10n/RelativeTimeTexts.h"
#include "store/AppController.h"
#include "store/state/Announce.h"

#include <QFile>
#include <QPointer>
#include <QStandardPaths>

#include <exception>

namespace vantorel {

namespace {

QVariantMap rowOf(const ExternalProvider& provider, bool updating, const QDateTime& now)
{
    // Without a subscription the four numbers come from a default SubscriptionInfo, so
    // hasSubscription is what tells missing data from real values.
    const SubscriptionInfo info = provider.subscriptionInfo.value_or(SubscriptionInfo {});
    return { { QStringLiteral("name"), provider.name }, { QStringLiteral("type"), provider.type },
        { QStringLiteral("vehicleType"), provider.vehicleType },
        { QStringLiteral("canSync"), provider.vehicleType == u"HTTP" },
        { QStringLiteral("infoText"), ProvidersViewModel::infoText(provider, now) },
        { QStringLiteral("hasSubscription"), provider.subscriptionInfo.has_value() },
        { QStringLiteral("upload"), double(info.upload) }, { QStringLiteral("download"), double(info.download) },
        { QStringLiteral("total"), double(info.total) }, { QStringLiteral("expire"), double(info.expire) },
        { QStringLiteral("updating"), updating } };
}

} // namespace

ProvidersViewModel::ProvidersViewModel(QObject* parent)
    : QObject(parent)
{
    // Section titles and the update times are texts too.
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &ProvidersViewModel::languageChanged);
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &ProvidersViewModel::sectionsChanged);
}

ProvidersViewModel::~ProvidersViewModel() = default;

void installProvidersViewServices(QQmlEngine& engine, ProvidersViewServices services)
{
    EngineScoped<ProvidersViewServices>::install(engine, std::move(services));
}

const ProvidersViewServices* providersViewServices(const QObject* object)
{
    return EngineScoped<ProvidersViewServices>::of(object);
}

void ProvidersViewModel::componentComplete()
{
    const ProvidersViewServices* services = providersViewServices(this);
    // Services already given through a direct attach() win, so a test's controller is not replaced
    // by the engine's when QML completes the object.
    if (!m_services.controller && services && services->controller)
        attach(*services);
}

void ProvidersViewModel::attach(const ProvidersViewServices& services)
{
    m_services = services;
    m_subscriptions.clear();
    m_flagSubscriptions.clear();
    // Forgetting the names matters when the new container holds the same providers:
    // watchUpdateFlags() would otherwise return early and leave the new flags without listeners.
    m_watchedNames.clear();
    if (!m_services.controller)
        return;
    m_subscriptions.push_back(m_services.controller->container().providersProvider.listen(
        [this](const QList<ExternalProvider>&, const QList<ExternalProvider>&) {
            watchUpdateFlags();
            Q_EMIT sectionsChanged();
        }));
    // The list may be filled already, so the flags are watched and the view is told once here,
    // without waiting for a change.
    watchUpdateFlags();
    Q_EMIT sectionsChanged();
}

// Keeps one listener per provider name on its updating flag. It runs before sectionsChanged is
// emitted, so a provider that has just appeared has its flag watched by the time the view reads
// the rows.
void ProvidersViewModel::watchUpdateFlags()
{
    QStringList names;
    for (const ExternalProvider& provider : m_services.controller->container().providersProvider.value())
        names.append(provider.name);
    // A list change that leaves the names and their order alone, such as a new count or update
    // time, keeps the listeners. A mere reordering from a, b to b, a subscribes anew.
    if (names == m_watchedNames)
        return;
    m_watchedNames = names;
    m_flagSubscriptions.clear();
    ProviderContainer& c = m_services.controller->container();
    for (const QString& name : std::as_const(names))
        m_flagSubscriptions.push_back(
            announce(c.isUpdatingProvider(QStringLiteral("provider_") + name), this, &ProvidersViewModel::sectionsChanged));
}

QString ProvidersViewModel::title() const
{
    return l10n::AppLocalizations::current().providers();
}

QUrl ProvidersViewModel::downloadsFolder() const
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

QString ProvidersViewModel::infoText(const ExternalProvider& provider, const QDateTime& now)
{
    const QDateTime updated = provider.updateAt.toQDateTime();
    // A time at or before the epoch counts as never updated, and the whole line stays empty, even
    // when the provider has entries.
    if (!updated.isValid() || updated.toMSecsSinceEpoch() <= 0)
        return {};
    QString line = relativeTimeText(updated, now, l10n::localRelativeTimeTexts());
    // With 12 entries the time is followed by the dot, 12 and the localized word; with 0 the time
    // stands alone.
    if (provider.count != 0)
        line += u"  ·  " + QString::number(provider.count) + l10n::AppLocalizations::current().entries();
    return line;
}

QVariantList ProvidersViewModel::sections() const
{
    if (!m_services.controller)
        return {};
    ProviderContainer& c = m_services.controller->container();
    // One clock reading serves all rows, so equal update times give equal texts.
    const QDateTime now = QDateTime::currentDateTime();
    QVariantList proxyRows;
    QVariantList ruleRows;
    for (const ExternalProvider& provider : c.providersProvider.value()) {
        // The key must match the one in watchUpdateFlags(); with another prefix the row would show
        // a flag whose changes do not trigger sectionsChanged.
        const QString key = QStringLiteral("provider_") + provider.name;
        // A provider without a flag entry counts as not updating, and its flag is then not read.
        const bool updating = c.isUpdatingProvider.contains(key) && c.isUpdatingProvider(key).value();
        // A provider of another type appears in neither section.
        if (provider.type == u"Proxy")
            proxyRows.append(rowOf(provider, updating, now));
        else if (provider.type == u"Rule")
            ruleRows.append(rowOf(provider, updating, now));
    }
    QVariantList result;
    const auto add = [&result](const char* key, const QString& title, const QVariantList& rows) {
        if (!rows.isEmpty())
            result.append(QVariantMap { { QStringLiteral("key"), QString::fromLatin1(key) },
                { QStringLiteral("title"), title }, { QStringLiteral("providers"), rows } });
    };
    add("proxyProviders", l10n::AppLocalizations::current().proxyProviders(), proxyRows);
    add("ruleProviders", l10n::AppLocalizations::current().ruleProviders(), ruleRows);
    return result;
}

// Returns a copy of the first match, so a coroutine can keep it across an await while the list is
// replaced. Without a controller or a match the result is empty, and the actions then end without
// a message.
std::optional<ExternalProvider> ProvidersViewModel::providerNamed(const QString& name) const
{
    if (!m_services.controller)
        return std::nullopt;
    for (const ExternalProvider& provider : m_services.controller->container().providersProvider.value())
        if (provider.name == name)
            return provider;
    return std::nullopt;
}

void ProvidersViewModel::toast(const QString& text) const
{
    logAppMessage(text, LogLevel::warning);
    if (m_services.showToast)
        m_services.showToast(text);
    else
        showMessage(text);
}

void ProvidersViewModel::errorDialog(const QString& text) const
{
    logAppMessage(text, LogLevel::warning);
    if (m_services.showErrorDialog) {
        m_services.showErrorDialog(text);
        return;
    }
    // The dialog is not awaited by the caller. The text goes in as a by-value parameter because
    // the coroutine frame keeps parameters alive, while a capture would die with the temporary
    // lambda and a reference with the caller's string.
    [](QString message) -> QCoro::Task<void> {
        auto shown = showMessageDialog(message, l10n::AppLocalizations::current().tip(), false);
        co_await shown;
    }(text);
}

void ProvidersViewModel::updateAll()
{
    // Detached: the action ends on its own, whatever happens to the view.
    runDetached(updateAllTask(), QStringLiteral("update all providers"));
}

void ProvidersViewModel::sync(const QString& name)
{
    runDetached(syncTask(name), QStringLiteral("sync provider"));
}

void ProvidersViewModel::sideLoadFile(const QString& name, const QUrl& file)
{
    runDetached(sideLoadFileTask(name, file), QStringLiteral("side-load provider"));
}

QCoro::Task<void> ProvidersViewModel::updateAllTask()
{
    if (!m_services.updateAllProviders)
        co_return;
    // The view can be destroyed while the update runs. The QPointer then turns null, and the check
    // after the await keeps toast() from running on a dead object.
    QPointer<ProvidersViewModel> self(this);
    std::exception_ptr failure;
    try {
        auto running = m_services.updateAllProviders();
        co_await running;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self)
        toast(errorTextOf(failure));
}

QCoro::Task<void> ProvidersViewModel::syncTask(QString name)
{
    const std::optional<ExternalProvider> provider = providerNamed(name);
    // Only providers fetched from a URL can be updated one by one.
    if (!provider || provider->vehicleType != u"HTTP" || !m_services.syncProvider)
        co_return;
    QPointer<ProvidersViewModel> self(this);
    QString error;
    // A returned error text and a thrown exception both end up in error, so a single check after
    // the await covers both.
    try {
        auto running = m_services.syncProvider(*provider);
        error = co_await running;
    } catch (...) {
        error = errorTextOf(std::current_exception());
    }
    if (!error.isEmpty() && self)
        errorDialog(error);
}

QCoro::Task<void> ProvidersViewModel::sideLoadFileTask(QString name, QUrl file)
{
    const std::optional<ExternalProvider> provider = providerNamed(name);
    if (!provider || !m_services.sideLoadProvider)
        co_return;
    QPointer<ProvidersViewModel> self(this);
    QString error;
    QByteArray bytes;
    // The QFile lives only in this block, so the file is closed before the provider call is
    // awaited.
    if (!file.isEmpty()) {
        // A URL that is not a local file, for example an Android content URI, is handed to QFile
        // as its full text.
        QFile picked(file.isLocalFile() ? file.toLocalFile() : file.toString());
        if (!picked.open(QIODevice::ReadOnly))
            error = picked.fileName() + u": " + picked.errorString();
        else
            bytes = picked.readAll();
    }
    // A file that could not be opened skips the provider call, so the provider is not loaded with
    // empty bytes by mistake.
    if (error.isEmpty()) {
        // Nothing picked: empty bytes, so only the group reload runs.
        try {
            auto running = m_services.sideLoadProvider(*provider, bytes);
            error = co_await running;
        } catch (...) {
            error = errorTextOf(std::current_exception());
        }
    }
    if (!error.isEmpty() && self)
        toast(error);
}

} // namespace vantorel
