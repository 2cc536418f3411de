#pragma once

// The landing proxy page: the opening step (read the stored settings, switch
// off an enabled setting without a usable entry), the tiles, and the page's
// operations, each stored at once and, when it changes what a running core
// uses, followed by the profile's forced apply and a toast.

#include "pages/settings/SettingsPageModel.h"
#include "pages/settings/SettingsPageServices.h"

#include <QVariantList>

#include <optional>

namespace vantorel {

class LandingConfig;
struct LandingProxy;

// Not final: QML derives from element types.
class LandingProxyModel : public vantorel::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(LandingProxyModel)
    // False until the opening step has run.
    Q_PROPERTY(bool loaded READ loaded NOTIFY landingChanged)
    // The secure store could not be read: nothing is shown or changed.
    Q_PROPERTY(bool readFailed READ readFailed NOTIFY landingChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY landingChanged)
    // One map per entry in list order: id, title, address, typeLabel,
    // checked (named by the active id), highlighted (checked while enabled).
    Q_PROPERTY(QVariantList entries READ entries NOTIFY landingChanged)

public:
    explicit LandingProxyModel(QObject* parent = nullptr);
    ~LandingProxyModel() override;

    // Tests without QML give the services here before attaching.
    void useServices(SettingsPageServices services) { m_services = std::move(services); }

    bool loaded() const { return m_loaded; }
    bool readFailed() const { return m_readFailed; }
    bool enabled() const;
    QVariantList entries() const;

    Q_INVOKABLE void add();
    Q_INVOKABLE void edit(int index);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE void select(int index);
    Q_INVOKABLE void setSwitch(bool on);

    // The editor as a bottom sheet, with the entry or for a new one; the
    // entry it closed with, or none.
    QCoro::Task<std::optional<LandingProxy>> showLandingProxyDialog(std::optional<LandingProxy> entry);

Q_SIGNALS:
    void landingChanged();

protected:
    void subscribe(ProviderContainer& container) override;

private:
    LandingConfig* config() const;
    // The page's operations act only once the stored settings were read.
    bool ready() const { return m_loaded && !m_readFailed && config(); }
    const LandingProxy* entryAt(int index) const;
    QCoro::Task<> openPage();
    QCoro::Task<> addFlow();
    QCoro::Task<> editFlow(QString id);
    // Stores; when asked, applies the profile again on a started core, then
    // tells what the core now uses.
    QCoro::Task<> saveLandingAndReapply(bool reapply);

    std::optional<SettingsPageServices> m_services;
    bool m_loaded = false;
    bool m_readFailed = false;
};

} // namespace vantorel
