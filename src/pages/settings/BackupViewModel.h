#pragma once

// The backup and restore page: the WebDAV binding with its connectivity mark
// and file name, the remote and local backup and restore, and the restore
// strategy. The page keeps no data of its own; a client is made for every
// build of the page with a binding (opening, a new binding, the end of an
// action), and the remote actions use the latest one.

#include "common/Detached.h"
#include "components/OverlayStack.h"
#include "l10n/Localizer.h"
#include "model/config/DAVProps.h"
#include "profiles/DavClient.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

namespace vantorel {

class AppController;
class BackupService;
struct RestoreOutcome;

// "Restore success", and the profiles that came back without their file, in
// words that say how to give each kind its content again.
QString restoreSuccessMessage(const RestoreOutcome& outcome);

struct BackupPageServices {
    BackupService* backup = nullptr;
    // The save dialog for a prepared file (removed either way): the chosen path, none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>(QString suggestedName, QString sourcePath)> saveFile;
    // The open dialog (in Downloads): one file, none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>()> pickFile;
    DavTimeouts timeouts;
};

void installBackupPageServices(QQmlEngine& engine, BackupPageServices services);
// The services of the engine that created the object; none outside QML.
const BackupPageServices* backupPageServices(const QObject* object);

// Not final: QML derives from element types.
class BackupViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(BackupViewModel)
    Q_PROPERTY(bool bound READ bound NOTIFY bindingChanged)
    Q_PROPERTY(QString user READ user NOTIFY bindingChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY bindingChanged)
    // 0 while the check runs, 1 reachable, 2 not.
    Q_PROPERTY(int connectivity READ connectivity NOTIFY connectivityChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString strategyLabel READ strategyLabel NOTIFY strategyChanged)
    Q_PROPERTY(vantorel::OverlayStack* overlayStack READ overlayStack WRITE setOverlayStack NOTIFY overlayStackChanged)

public:
    explicit BackupViewModel(QObject* parent = nullptr);
    ~BackupViewModel() override;

    // Made by QML, it attaches to its engine's settings controller and backup services.
    void attach(AppController& controller, BackupPageServices services);

    bool bound() const;
    QString user() const;
    QString fileName() const;
    int connectivity() const;
    bool busy() const;
    QString strategyLabel() const;
    OverlayStack* overlayStack() const { return m_stack; }
    void setOverlayStack(OverlayStack* stack);
    DAVClient* client() const { return m_client.get(); }

    // "Bind" or "Edit": the form with the binding (or none).
    Q_INVOKABLE void openForm() { runDetached(showWebDAVForm(), QStringLiteral("WebDAV form")); }
    Q_INVOKABLE void editFileName() { runDetached(changeFileName(), QStringLiteral("WebDAV file name")); }
    Q_INVOKABLE void backupToWebDAV() { runDetached(remoteBackup(), QStringLiteral("backup to WebDAV")); }
    Q_INVOKABLE void restoreFromWebDAV() { runDetached(remoteRestore(), QStringLiteral("restore from WebDAV")); }
    Q_INVOKABLE void backupToFile() { runDetached(localBackup(), QStringLiteral("backup to file")); }
    Q_INVOKABLE void restoreFromFile() { runDetached(localRestore(), QStringLiteral("restore from file")); }
    Q_INVOKABLE void chooseRestoreStrategy() { runDetached(chooseStrategy(), QStringLiteral("restore strategy")); }

    QCoro::Task<> showWebDAVForm();
    QCoro::Task<> changeFileName();
    QCoro::Task<> remoteBackup();
    QCoro::Task<> remoteRestore();
    QCoro::Task<> localBackup();
    QCoro::Task<> localRestore();
    QCoro::Task<> chooseStrategy();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void bindingChanged();
    void connectivityChanged();
    void busyChanged();
    void strategyChanged();
    void overlayStackChanged();

private:
    std::optional<DAVProps> binding() const;
    void rebuild();
    QCoro::Task<std::optional<RestoreOption>> askRestoreOption();
    // The task under the busy flag through runWithLoadingState; a failure shows in a dialog titled `title`.
    QCoro::Task<bool> runBusy(QString title, std::function<QCoro::Task<bool>()> task);
    QCoro::Task<> report(QString title, QString message);

    AppController* m_controller = nullptr;
    BackupPageServices m_services;
    QPointer<OverlayStack> m_stack;
    std::shared_ptr<DAVClient> m_client;
    l10n::Localizer m_localizer;
    Subscription m_bindingSubscription;
    Subscription m_busySubscription;
    Subscription m_settingsSubscription;
};

} // namespace vantorel
