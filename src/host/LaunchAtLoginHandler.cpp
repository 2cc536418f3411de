/*
 * Maps each call on the launch-at-login channel to the LoginItemService: one method reads the
 * state, the other changes it, and a further name is answered as not implemented.
 */
#include "host/LaunchAtLoginHandler.h"

#include "common/HostChannels.h"
#include "host/LoginItemService.h"

#include <QVariantMap>

namespace vantorel::host {

MethodResult handleLaunchAtLogin(LoginItemService& service, const MethodCall& call)
{
    if (call.method == channels::launchAtStartupIsEnabled())
        return MethodResult::success(service.isEnabled());

    if (call.method == channels::launchAtStartupSetEnabled()) {
        // Only a map carrying a boolean changes anything; the answer is null either way.
        if (call.arguments.typeId() == QMetaType::QVariantMap) {
            const QVariant value = call.arguments.toMap().value(channels::setEnabledValue());
            // An exact type test: toBool would also turn numbers and strings into a boolean.
            if (value.typeId() == QMetaType::Bool)
                service.setEnabled(value.toBool());
        }
        return MethodResult::success();
    }

    return MethodResult::notImplemented();
}

} // namespace vantorel::host
