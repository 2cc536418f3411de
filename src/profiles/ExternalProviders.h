#pragma once

// The actions on a profile's proxy and rule providers: update one, update
// all with a report of the failures, and load one from a file the user picked.

#include "model/protocol/ExternalProvider.h"
#include "model/state/UpdatingMessage.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vantorel {

class CoreService;
class ProviderContainer;

class ExternalProviders final {
public:
    struct Hooks {
        // Debounced group reload.
        std::function<void()> scheduleUpdateGroups;
        // The failure dialog of an update-all run.
        std::function<void(QList<UpdatingMessage>)> showUpdatingMessages;
        // The core's home folder: a provider's relative path is read against
        // it, as the core reads it, and no side-load writes outside it.
        std::function<QString()> homeFolder;
    };

    ExternalProviders(ProviderContainer& container, CoreService& core, Hooks hooks);
    ExternalProviders(const ExternalProviders&) = delete;
    ExternalProviders& operator=(const ExternalProviders&) = delete;

    static QString providerItemKey(const QString& name) { return QStringLiteral("provider_") + name; }

    // Empty text on success, the core's text on failure.
    QCoro::Task<QString> refreshProviderNow(ExternalProvider provider);
    QCoro::Task<void> updateAllProviders();
    // The error text to show in a dialog, empty on success.
    QCoro::Task<QString> syncProviderItem(ExternalProvider provider);
    // The error text to show in a toast, empty on success or when nothing was done.
    QCoro::Task<QString> sideLoadProviderItem(ExternalProvider provider, QByteArray bytes);

    // The provider's file (a relative path read against folder), when it lies
    // inside folder; none otherwise.
    static std::optional<QString> confinedPath(const QString& folder, const QString& path);

private:
    void putExternalProvider(const ExternalProvider& provider);
    void setUpdating(const QString& name, bool updating);

    ProviderContainer& m_container;
    CoreService& m_core;
    Hooks m_hooks;
};

} // namespace vantorel
