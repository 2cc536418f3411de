#pragma once

#include "model/protocol/Traffic.h"

#include <QString>

namespace vantorel {

// A byte count in whole units: "0 B", "2 KB" (1536 rounds up), at most TB.
QString wholeTrafficText(double bytes);
// The speeds of a sample as the tray title shows them: up "/s \n " down "/s".
QString trayTrafficText(const Traffic& traffic);

} // namespace vantorel
