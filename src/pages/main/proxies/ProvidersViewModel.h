#pragma once

// The providers view: the core's proxy and rule providers in two sections,
// each row with its update time, entry count and subscription usage, and the
// actions update all, update one and load one from a file.

#include "l10n/Localizer.h"
#include "model/protocol/ExternalProvider.h"
#include "store/state/Subscription.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class QQmlEngine;

namespace vantorel {

class AppController;

// The provider actions the view runs, given by the composition root (or a
// test). A missing one is skipped.
struct ProvidersViewServices {
    AppController* controller = nullptr;
    // Updates every provider and reports the failures itself.
    std::function<QCoro::Task<void>()> updateAllProviders;
    // One provider's update: the error text, empty on success.
    std::function<QCoro::Task<QString>(ExternalProvider)> syncProvider;
    // Loads the bytes into the provider: the error text, empty on success.
    std::function<QCoro::Task<QString>(ExternalProvider, QByteArray)> sideLoadProvider;
    // Where errors are shown; the app's toast and message dialog when absent.
    std::function<void(QString)> showToast;
    std::function<void(QString)> showErrorDialog;
};

void installProvidersViewServices(QQmlEngine& engine, ProvidersViewServices services);
// The services of the engine that created the object; none outside QML.
const ProvidersViewServices* providersViewServices(const QObject* object);

// Not final: QML derives from element types.
class ProvidersViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(ProvidersViewModel)
    Q_PROPERTY(QString title READ title NOTIFY languageChanged)
    // Each: key, title, providers; a section without providers is left out.
    // A provider: name, type, vehicleType, canSync, infoText, hasSubscription,
    // upload, download, total, expire, updating.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)
    // Where the file dialog of a side-load starts.
    Q_PROPERTY(QUrl downloadsFolder READ downloadsFolder CONSTANT)

public:
    explicit ProvidersViewModel(QObject* parent = nullptr);
    ~ProvidersViewModel() override;

    // Made by QML, it attaches to its engine's services (installProvidersViewServices).
    void attach(const ProvidersViewServices& services);

    QString title() const;
    QVariantList sections() const;
    QUrl downloadsFolder() const;

    // The update time line of a row: empty before the epoch; the count part
    // only with entries.
    static QString infoText(const ExternalProvider& provider, const QDateTime& now);

    Q_INVOKABLE void updateAll();
    Q_INVOKABLE void sync(const QString& name);
    // The picked file, or an empty URL when nothing was picked.
    Q_INVOKABLE void sideLoadFile(const QString& name, const QUrl& file);

    QCoro::Task<void> updateAllTask();
    QCoro::Task<void> syncTask(QString name);
    QCoro::Task<void> sideLoadFileTask(QString name, QUrl file);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void sectionsChanged();
    void languageChanged();

private:
    std::optional<ExternalProvider> providerNamed(const QString& name) const;
    void watchUpdateFlags();
    void toast(const QString& text) const;
    void errorDialog(const QString& text) const;

    ProvidersViewServices m_services;
    std::vector<Subscription> m_subscriptions;
    std::vector<Subscription> m_flagSubscriptions;
    QStringList m_watchedNames;
    l10n::Localizer m_localizer;
};

} // namespace vantorel
