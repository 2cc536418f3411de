#pragma once

#include "common/MethodChannel.h"

namespace vantorel::host {

class LoginItemService;

// Answers one call on the launch-at-login channel. It never answers an error.
MethodResult handleLaunchAtLogin(LoginItemService& service, const MethodCall& call);

} // namespace vantorel::host
