/*
 * Refreshes external providers through the core and keeps the provider list in the container in
 * step with it. refreshProviderNow is the step for one provider; updateAllProviders and
 * syncProviderItem both run it through collect, which stores an exception, so their follow-up work
 * is still reached. sideLoadProviderItem takes content from the caller instead, confines the
 * target path, hands the text to the core and then writes the file. The coroutines use this object
 * after they suspend, so it has to outlive them.
 */
#include "profiles/ExternalProviders.h"

#include "core/CoreService.h"
#include "l10n/AppLocalizations.h"
#include "store/ProviderContainer.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <exception>
#include <memory>
#include <vector>

namespace vantorel {

namespace {

// Result of one refresh. Once collect has finished, either failure is set or answer holds the
// returned text, where empty means success.
struct Outcome {
    QString name;
    QString answer;
    std::exception_ptr failure;
};

// Awaits one refresh and keeps its exception instead of letting it end the run.
QCoro::Task<void> collect(QCoro::Task<QString> task, std::shared_ptr<Outcome> outcome)
{
    try {
        outcome->answer = co_await task;
    } catch (...) {
        outcome->failure = std::current_exception();
    }
}

// An exception_ptr can't be read directly, so it is rethrown to reach the message. The pointer
// must not be null, since rethrowing a null one is undefined; the callers test it first.
QString describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

ExternalProviders::ExternalProviders(ProviderContainer& container, CoreService& core, Hooks hooks)
    : m_container(container)
    , m_core(core)
    , m_hooks(std::move(hooks))
{
}

void ExternalProviders::setUpdating(const QString& name, bool updating)
{
    m_container.isUpdatingProvider(providerItemKey(name)).set(updating);
}

// Replaces the entry of the same name and never adds one, so an answer arriving after the provider
// left the list doesn't bring it back.
void ExternalProviders::putExternalProvider(const ExternalProvider& provider)
{
    m_container.providersProvider.updateState([&provider](const QList<ExternalProvider>& list) {
        QList<ExternalProvider> next = list;
        for (ExternalProvider& entry : next)
            if (entry.name == provider.name)
                entry = provider;
        return next;
    });
}

// The updating flag is cleared by the deleter of a shared_ptr, which runs even though the pointer
// held is null. It therefore fires when the coroutine ends, whichever return or exception ends it.
QCoro::Task<QString> ExternalProviders::refreshProviderNow(ExternalProvider provider)
{
    setUpdating(provider.name, true);
    // The flag is cleared on every way out, exceptions included.
    const auto clear = std::shared_ptr<void>(nullptr, [this, name = provider.name](void*) { setUpdating(name, false); });
    auto update = m_core.updateExternalProvider(provider.name);
    const QString answer = co_await update;
    // A non-empty answer is an error text. Returning here leaves the listed entry as it was.
    if (!answer.isEmpty())
        co_return answer;
    auto fetch = m_core.getExternalProvider(provider.name);
    const std::optional<ExternalProvider> fresh = co_await fetch;
    // When the core has no such provider the list stays unchanged, and the refresh still counts as
    // a success.
    if (fresh)
        putExternalProvider(*fresh);
    co_return QString();
}

QCoro::Task<void> ExternalProviders::updateAllProviders()
{
    const QList<ExternalProvider> providers = m_container.providersProvider.value();
    std::vector<std::shared_ptr<Outcome>> outcomes;
    std::vector<QCoro::Task<void>> running;
    for (const ExternalProvider& provider : providers) {
        auto outcome = std::make_shared<Outcome>();
        outcome->name = provider.name;
        outcomes.push_back(outcome);
        // QCoro tasks start when they are created, so each refresh runs up to its first suspension
        // here and the refreshes overlap instead of queueing.
        running.push_back(collect(refreshProviderNow(provider), outcome));
    }
    // The outcomes are complete only after this loop. collect has already caught the exceptions of
    // the refreshes, so one failed provider doesn't keep the others from being awaited.
    for (auto& task : running)
        co_await task;
    // A failure that raised instead of answering is reported like an answer,
    // so the groups are still reloaded and the dialog still shown.
    QList<UpdatingMessage> messages;
    // Messages follow list order. With A succeeding, B answering "timeout" and C throwing, the
    // list holds B and C.
    for (const auto& outcome : outcomes) {
        if (outcome->failure)
            messages.append({outcome->name, describe(outcome->failure)});
        else if (!outcome->answer.isEmpty())
            messages.append({outcome->name, outcome->answer});
    }
    if (m_hooks.scheduleUpdateGroups)
        m_hooks.scheduleUpdateGroups();
    if (!messages.isEmpty() && m_hooks.showUpdatingMessages)
        m_hooks.showUpdatingMessages(messages);
}

QCoro::Task<QString> ExternalProviders::syncProviderItem(ExternalProvider provider)
{
    auto outcome = std::make_shared<Outcome>();
    auto run = collect(refreshProviderNow(provider), outcome);
    co_await run;
    // The groups are reloaded after a failure as well.
    if (m_hooks.scheduleUpdateGroups)
        m_hooks.scheduleUpdateGroups();
    QString error = outcome->failure ? describe(outcome->failure) : outcome->answer;
    co_return error;
}

// The path is resolved and cleaned before it is compared: with folder "/home/app", the path
// "providers/../../x" becomes "/home/x" and gives none.
std::optional<QString> ExternalProviders::confinedPath(const QString& folder, const QString& path)
{
    if (folder.isEmpty() || path.isEmpty())
        return std::nullopt;
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString target = QDir::cleanPath(QDir(root).absoluteFilePath(path));
    // The added slash keeps "/home/app2/x" from passing as a child of "/home/app", and also
    // refuses the folder itself.
    if (!target.startsWith(root + u'/'))
        return std::nullopt;
    // Links on the way could lead out of the folder: compare the real folders.
    QFileInfo existing(QFileInfo(target).absolutePath());
    // The file's folders may not have been created yet, so this climbs to the nearest one that
    // exists, stopping at the root.
    while (!existing.exists() && existing.absoluteFilePath() != root)
        existing = QFileInfo(existing.absolutePath());
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    const QString realParent = existing.canonicalFilePath();
    if (!realRoot.isEmpty() && !realParent.isEmpty() && realParent != realRoot
        && !realParent.startsWith(realRoot + u'/'))
        return std::nullopt;
    // The comparison above covers only the parent folder, so a link as the last part of the path
    // is refused separately.
    if (QFileInfo(target).isSymLink())
        return std::nullopt;
    return target;
}

QCoro::Task<QString> ExternalProviders::sideLoadProviderItem(ExternalProvider provider, QByteArray bytes)
{
    QString error;
    // Without content or a path nothing is loaded: the error stays empty and only the group reload
    // is asked for.
    if (!bytes.isEmpty() && provider.path && !provider.path->isEmpty()) {
        // A file provider keeps its own path; whatever the path, the write stays in the home folder.
        const QString home = m_hooks.homeFolder ? m_hooks.homeFolder() : QString();
        const std::optional<QString> target = confinedPath(home, *provider.path);
        // The decoder notes invalid input while converting, so hasError() means something only
        // after text has been assigned.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(bytes);
        if (!target) {
            error = u"The provider's file lies outside the app's home folder: " + *provider.path;
        } else if (decoder.hasError()) {
            error = l10n::AppLocalizations::current().notUtf8Text();
        } else {
            auto load = m_core.sideLoadExternalProvider(provider.name, text);
            error = co_await load;
            // The file is replaced only once the core took the content.
            if (error.isEmpty()) {
                QDir().mkpath(QFileInfo(*target).absolutePath());
                // QSaveFile writes to a temporary file and puts it in place on commit, so a failed
                // write leaves the previous file intact. The bytes are saved as received, not
                // re-encoded from the text.
                QSaveFile file(*target);
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                    error = l10n::AppLocalizations::current().fileCannotWrite(*target, file.errorString());
            }
            if (error.isEmpty()) {
                auto fetch = m_core.getExternalProvider(provider.name);
                const std::optional<ExternalProvider> fresh = co_await fetch;
                if (fresh)
                    putExternalProvider(*fresh);
            }
        }
    }
    if (m_hooks.scheduleUpdateGroups)
        m_hooks.scheduleUpdateGroups();
    co_return error;
}

} // namespace vantorel
