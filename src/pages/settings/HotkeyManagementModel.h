#pragma once

// The hotkey page: one row per action with its binding's text; a tap opens
// the record dialog, whose Confirm stores the recording unless it is refused
// (no modifier, a modifier alone, or another action's hot key), and whose
// Remove stores the action unbound.

#include "components/OverlayStack.h"
#include "model/config/HotKeyAction.h"
#include "pages/settings/SettingsPageModel.h"
#include "pages/settings/SettingsPageServices.h"

#include <QPointer>
#include <QVariantList>

namespace vantorel {

// Not final: QML derives from element types.
class HotkeyManagementModel : public vantorel::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(HotkeyManagementModel)
    // One map per action in order: action (its name), title, binding.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(vantorel::OverlayStack* overlayStack READ overlayStack WRITE setOverlayStack NOTIFY overlayStackChanged)

public:
    explicit HotkeyManagementModel(QObject* parent = nullptr);
    ~HotkeyManagementModel() override;

    void useServices(SettingsPageServices services) { m_services = std::move(services); }
    QVariantList rows() const;
    OverlayStack* overlayStack() const { return m_stack; }
    void setOverlayStack(OverlayStack* stack);

    // The action's stored binding, or one without key and modifiers.
    HotKeyAction bindingOf(HotAction action) const;
    Q_INVOKABLE void open(int row);
    QCoro::Task<> record(HotAction action);

Q_SIGNALS:
    void rowsChanged();
    void overlayStackChanged();

protected:
    void subscribe(ProviderContainer& container) override;

private:
    void saveHotKeyAction(const HotKeyAction& binding);

    std::optional<SettingsPageServices> m_services;
    QPointer<OverlayStack> m_stack;
};

} // namespace vantorel
