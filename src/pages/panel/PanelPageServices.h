#pragma once

// What the panel pages' view models use beyond the providers, handed to a QML
// engine by the composition root (or a test) before a panel page is created.

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QQmlEngine;

namespace vantorel {

class AccountApi;
class AccountSession;
class LoginHandoff;
class ProviderContainer;
class ProxyFamilies;

struct PanelPageServices {
    ProviderContainer* container = nullptr;
    AccountApi* api = nullptr;
    AccountSession* session = nullptr;
    // The account API base URL, waiting for the discovery at most this long
    // (the discovery itself goes on); none when it found nothing in time.
    std::function<QCoro::Task<std::optional<QString>>(std::chrono::milliseconds)> waitForBaseUrl;
    // Sets up the subscription profile, stores the token and signs in.
    std::function<QCoro::Task<void>(QString)> finishLogin;
    // Opens a link outside the app; false when it was refused or failed.
    std::function<bool(const QUrl&)> openUrl;
    // Pushes a page in an app page route on the root navigator; the shell's
    // root view does it when not given.
    std::function<void(const QUrl&, const QVariantMap&)> pushPage;
    // Back to the root navigator's first route; the shell's root view does
    // it when not given.
    std::function<void()> popToFirstRoute;
    // After a completed purchase: the cached user data synced again; never fails.
    std::function<QCoro::Task<void>()> syncAfterPayment;
    // The quiet sync after the store web page, without waiting for it.
    std::function<void()> syncAndRequestPanelRefresh;
    // Made by installPanelPageServices when not given.
    std::shared_ptr<LoginHandoff> handoff;
    std::shared_ptr<ProxyFamilies> families;
};

void installPanelPageServices(QQmlEngine& engine, PanelPageServices services);
// The services of the engine that created the object; none outside QML.
const PanelPageServices* panelPageServices(const QObject* object);

} // namespace vantorel
