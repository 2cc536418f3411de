/*
 * Holds one binding in memory while the user presses keys, and closes the dialog with the choice
 * made. Nothing is stored or checked here: HotkeyManagementModel::record() reads the answer map
 * and does both.
 */
#include "pages/settings/HotkeyRecordDialogModel.h"

#include "pages/settings/HotKeyBindings.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

HotkeyRecordDialogModel::HotkeyRecordDialogModel(HotKeyAction binding, SettingsPageServices services, QObject* parent)
    : DialogModel(parent)
    , m_binding(std::move(binding))
    , m_services(std::move(services))
{
}

QStringList HotkeyRecordDialogModel::modifierCaps() const
{
    QStringList caps;
    for (KeyboardModifier modifier : m_binding.modifiers)
        caps.append(modifierLabel(modifier));
    return caps;
}

QString HotkeyRecordDialogModel::keyCap() const
{
    return m_binding.key ? hotKeyLabel(*m_binding.key) : QString();
}

QUrl HotkeyRecordDialogModel::view() const
{
    return QUrl(u"qrc:/qt/qml/Vantorel/Pages/Settings/HotkeyRecordDialog.qml"_s);
}

void HotkeyRecordDialogModel::keyEvent(QObject* event, bool pressed)
{
    if (!event)
        return;
    // Accepted before the other tests, so releases and keys without a code are also kept from the
    // rest of the app.
    event->setProperty("accepted", true);
    if (!pressed || !m_services.hotKeyCode)
        return;
    const int key = event->property("key").toInt();
    const quint32 scanCode = event->property("nativeScanCode").toUInt();
    const auto modifiers = Qt::KeyboardModifiers(event->property("modifiers").toInt());
    const std::optional<qint64> code = m_services.hotKeyCode(scanCode, key);
    // A key without a code leaves the previous recording standing.
    if (!code)
        return;
    const QList<KeyboardModifier> held = m_services.heldModifiers ? m_services.heldModifiers(modifiers) : QList<KeyboardModifier>();
    // The whole binding is replaced and only the action carried over, so modifiers of an earlier
    // press do not linger.
    m_binding = recordedBinding(m_binding.action, *code, held);
    Q_EMIT changed();
}

void HotkeyRecordDialogModel::confirm()
{
    finish(QVariantMap { { u"choice"_s, u"confirm"_s }, { u"binding"_s, json::toQString(m_binding.toJson().dump()) } });
}

void HotkeyRecordDialogModel::remove()
{
    finish(QVariantMap { { u"choice"_s, u"remove"_s } });
}

} // namespace vantorel
