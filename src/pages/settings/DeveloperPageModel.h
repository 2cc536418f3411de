#pragma once

// The developer page: the developer-mode switch and the test and maintenance
// options in their order, each with its question where it asks one.

#include "components/OverlayStack.h"
#include "pages/settings/SettingsPageModel.h"
#include "pages/settings/SettingsPageServices.h"

#include <QPointer>
#include <QVariantList>

namespace vantorel {

// The test log line of j: "[j]" and 20 to 200 random letters, digits or CJK ideographs.
QString testLogLine(int j);

// Not final: QML derives from element types.
class DeveloperPageModel : public vantorel::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(DeveloperPageModel)
    Q_PROPERTY(bool developerMode READ developerMode WRITE setDeveloperMode NOTIFY developerModeChanged)
    // One map per option in order: name (also its message key).
    Q_PROPERTY(QVariantList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(vantorel::OverlayStack* overlayStack READ overlayStack WRITE setOverlayStack NOTIFY overlayStackChanged)

public:
    explicit DeveloperPageModel(QObject* parent = nullptr);
    ~DeveloperPageModel() override;

    void useServices(SettingsPageServices services) { m_services = std::move(services); }
    bool developerMode() const;
    void setDeveloperMode(bool on);
    QVariantList options() const;
    OverlayStack* overlayStack() const { return m_stack; }
    void setOverlayStack(OverlayStack* stack);

    // The option of that name; the context is where the test toast shows.
    Q_INVOKABLE void run(const QString& option, QQuickItem* context = nullptr);

    void addTestLogs();
    QCoro::Task<> confirmThen(QString question, std::function<QCoro::Task<>()> action);

Q_SIGNALS:
    void developerModeChanged();
    void optionsChanged();
    void overlayStackChanged();

protected:
    void subscribe(ProviderContainer& container) override;

private:
    std::optional<SettingsPageServices> m_services;
    QPointer<OverlayStack> m_stack;
};

} // namespace vantorel
