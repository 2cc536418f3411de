#pragma once

// The readers and writers of the network rows, shared with the dashboard's
// switch cards so both change exactly the same fields.

#include "model/config/ClashConfig.h"
#include "model/config/NetworkProps.h"
#include "model/config/VpnProps.h"

#include <functional>
#include <optional>

namespace vantorel {

inline bool readTunEnable(const ClashConfig& config)
{
    return config.tun.enable;
}

// Only tun.enable changes; every other Tun and ClashConfig field is kept.
inline std::function<std::optional<ClashConfig>(const ClashConfig&)> copyConfigWithTunEnable(bool enable)
{
    return [enable](const ClashConfig& config) -> std::optional<ClashConfig> {
        ClashConfig copy = config;
        copy.tun.enable = enable;
        return copy;
    };
}

inline std::function<ClashConfig(const ClashConfig&)> copyConfigWithTunStack(TunStack stack)
{
    return [stack](const ClashConfig& config) {
        ClashConfig copy = config;
        copy.tun.stack = stack;
        return copy;
    };
}

inline std::function<NetworkProps(const NetworkProps&)> copyNetworkPropsWithSystemProxy(bool systemProxy)
{
    return [systemProxy](const NetworkProps& props) {
        NetworkProps copy = props;
        copy.systemProxy = systemProxy;
        return copy;
    };
}

inline std::function<VpnProps(const VpnProps&)> copyVpnPropsWithEnable(bool enable)
{
    return [enable](const VpnProps& props) {
        VpnProps copy = props;
        copy.enable = enable;
        return copy;
    };
}

} // namespace vantorel
