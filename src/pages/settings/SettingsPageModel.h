#pragma once

// The base of the settings rows' models: the app controller installed for the
// QML engine (attached when the element is complete), the subscriptions that
// announce one field's change each. A text the model builds in C++ names
// languageChanged among its change signals.

#include "components/Validation.h"
#include "l10n/Localizer.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlComponent>
#include <QVariantList>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vantorel {

class AppController;
class ProviderContainer;

// Not final: QML derives from element types.
class SettingsPageModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the settings models")
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(SettingsPageModel)

public:
    ~SettingsPageModel() override;

    // Attaches to the controller once; later calls do nothing.
    void attach(AppController& controller);
    bool attached() const { return m_controller != nullptr; }

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void languageChanged();

protected:
    explicit SettingsPageModel(QObject* parent = nullptr);

    // The catalogue's text, for what the model builds in C++.
    QString text(const QString& key) const { return m_localizer.text(key); }

    // Subscribes to the providers and announces every field once.
    virtual void subscribe(ProviderContainer& container) = 0;
    void keep(Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }
    AppController* controller() const { return m_controller; }

    // The options dialog with the current option marked; none when dismissed.
    static QCoro::Task<QVariant> chooseOption(
        QString title, QVariantList options, QVariant current, QStringList labels = {});
    // The one-field dialog, checked while the user types, with Reset to the
    // default when one is given; the text, or none when dismissed.
    static QCoro::Task<QVariant> askText(QString title, QString value, validation::Validator rule,
        std::optional<QString> resetValue = std::nullopt, QString suffix = {});
    // Opens an editor page made from the component with the properties; its
    // result when it closes, or none.
    QCoro::Task<QVariant> openEditor(QQmlComponent* page, QVariantMap properties);
    // None before attaching.
    ProviderContainer* container() const;

private:
    AppController* m_controller = nullptr;
    std::vector<Subscription> m_subscriptions;
    l10n::Localizer m_localizer;
};

} // namespace vantorel
