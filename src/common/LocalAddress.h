#pragma once

#include <QString>

namespace vantorel {

// The machine's preferred local IP address (pickLocalIpAddress over the
// machine's interfaces, loopback and link-local addresses left out); "" when
// there is none.
QString findLocalIpAddress();

} // namespace vantorel
