#pragma once

// The dialog that records one binding: every key event reaches it and no
// other part of the app; a key down or repeat replaces the recording. It
// closes with what the user chose: {"choice": "confirm", "binding": the
// recording's JSON text} or {"choice": "remove"}.

#include "components/DialogModel.h"
#include "model/config/HotKeyAction.h"
#include "pages/settings/SettingsPageServices.h"

#include <QStringList>

namespace vantorel {

// Not final: QML derives from element types.
class HotkeyRecordDialogModel : public vantorel::DialogModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the hotkey page")
    Q_DISABLE_COPY_MOVE(HotkeyRecordDialogModel)
    Q_PROPERTY(QString heading READ title CONSTANT)
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY changed)
    // The modifiers' caps, in order.
    Q_PROPERTY(QStringList modifierCaps READ modifierCaps NOTIFY changed)
    Q_PROPERTY(QString keyCap READ keyCap NOTIFY changed)

public:
    HotkeyRecordDialogModel(HotKeyAction binding, SettingsPageServices services, QObject* parent = nullptr);

    bool hasKey() const { return m_binding.key.has_value(); }
    QStringList modifierCaps() const;
    QString keyCap() const;
    const HotKeyAction& binding() const { return m_binding; }
    QUrl view() const override;

    // A QML key event (press, release or shortcut override): marked handled;
    // a press or repeat is recorded.
    Q_INVOKABLE void keyEvent(QObject* event, bool pressed);
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void remove();

Q_SIGNALS:
    void changed();

private:
    HotKeyAction m_binding;
    SettingsPageServices m_services;
};

} // namespace vantorel
