/*
 * Shows the stored hot-key bindings as rows and runs the dialog that changes them. A tap enters
 * through open(), which starts the record() coroutine; it waits for the dialog's answer map,
 * checks a confirmed binding against the stored ones and hands the result to saveHotKeyAction().
 * The provider container holds the bindings, not the page: rows() reads them afresh on each call,
 * and the subscriptions made in subscribe() raise rowsChanged when the bindings or the refused
 * actions change.
 */
#include "pages/settings/HotkeyManagementModel.h"

#include "common/Detached.h"
#include "common/EnumInfo.h"
#include "components/Dialogs.h"
#include "l10n/AppLocalizations.h"
#include "pages/settings/HotKeyBindings.h"
#include "pages/settings/HotkeyRecordDialogModel.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

HotkeyManagementModel::HotkeyManagementModel(QObject* parent)
    : SettingsPageModel(parent)
{
    // The row texts are translated inside rows(), so a language switch makes them stale just as a
    // changed binding does.
    connect(this, &SettingsPageModel::languageChanged, this, &HotkeyManagementModel::rowsChanged);
}

HotkeyManagementModel::~HotkeyManagementModel() = default;

void HotkeyManagementModel::subscribe(ProviderContainer& c)
{
    // Services already given through useServices() win; the lookup fills only an empty slot.
    if (!m_services) {
        if (const SettingsPageServices* found = settingsPageServices(this))
            m_services = *found;
    }
    keep(announce(c.hotKeyActionsProvider, this, &HotkeyManagementModel::rowsChanged));
    keep(announce(c.refusedHotKeysProvider, this, &HotkeyManagementModel::rowsChanged));
    Q_EMIT rowsChanged();
}

void HotkeyManagementModel::setOverlayStack(OverlayStack* stack)
{
    if (m_stack == stack)
        return;
    m_stack = stack;
    Q_EMIT overlayStackChanged();
}

HotKeyAction HotkeyManagementModel::bindingOf(HotAction action) const
{
    if (container()) {
        for (const HotKeyAction& binding : container()->hotKeyActionsProvider.value()) {
            if (binding.action == action)
                return binding;
        }
    }
    HotKeyAction unbound;
    unbound.action = action;
    return unbound;
}

QVariantList HotkeyManagementModel::rows() const
{
    const QString noHotKey = text(u"noHotKey"_s);
    const QList<HotAction> refused = container() ? container()->refusedHotKeysProvider.value() : QList<HotAction>();
    QVariantList list;
    // Rows follow the enum's order because open() turns a row number back into an action by enum
    // index; sorting or filtering here would open the wrong action.
    for (HotAction action : enumValues<HotAction>()) {
        const QString name = enumValueName(action);
        const bool isRefused = refused.contains(action);
        QString binding = hotKeyBindingText(bindingOf(action), noHotKey);
        if (isRefused)
            binding += u" · "_s + text(u"hotKeyRefused"_s);
        list.append(QVariantMap { { u"action"_s, name }, { u"title"_s, text(u"action_"_s + name) },
            { u"binding"_s, binding }, { u"refused"_s, isRefused } });
    }
    return list;
}

void HotkeyManagementModel::open(int row)
{
    if (const std::optional<HotAction> action = enumFromIndex<HotAction>(row))
        runDetached(record(*action), u"record hot key"_s);
}

QCoro::Task<> HotkeyManagementModel::record(HotAction action)
{
    // The page can be destroyed while the dialog is open, so members are touched after the wait
    // only once this pointer and the container are checked.
    QPointer<HotkeyManagementModel> self(this);
    auto* dialog = new HotkeyRecordDialogModel(bindingOf(action), m_services.value_or(SettingsPageServices {}));
    dialog->setTitle(text(u"action_"_s + enumValueName(action)));
    QCoro::Task<QVariant> shown = showAppDialog(dialog, true, m_stack);
    const QVariantMap answer = (co_await shown).toMap();
    if (!self || !container())
        co_return;
    // A dialog closed without a choice yields an empty string here, which matches neither branch,
    // so nothing is stored.
    const QString choice = answer.value(u"choice"_s).toString();
    if (choice == u"remove") {
        HotKeyAction unbound;
        unbound.action = action;
        saveHotKeyAction(unbound);
        co_return;
    }
    if (choice != u"confirm")
        co_return;
    const HotKeyAction edited = HotKeyAction::fromJson(Json::parse(json::toStdString(answer.value(u"binding"_s).toString())));
    // Compared with the bindings as they are after the dialog closed, not as they were when it
    // opened.
    const std::optional<QString> refusal = hotKeyRefusal(edited, container()->hotKeyActionsProvider.value());
    if (refusal) {
        const QString message = text(*refusal);
        const QString title = text(u"tip"_s);
        QCoro::Task<std::optional<bool>> telling = showMessageDialog(message, title, false, m_stack);
        co_await telling;
        co_return;
    }
    saveHotKeyAction(edited);
}

void HotkeyManagementModel::saveHotKeyAction(const HotKeyAction& binding)
{
    // The provider takes the whole list, with this action's binding replaced or appended; without
    // a controller the change stays in the provider and no save is started here.
    container()->hotKeyActionsProvider.set(withHotKeyAction(container()->hotKeyActionsProvider.value(), binding));
    if (controller())
        runDetached(controller()->saveCurrentConfig(), u"save hot keys"_s);
}

} // namespace vantorel
