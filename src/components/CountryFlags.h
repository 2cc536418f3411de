#pragma once

// Country flags are drawn from small images built into the resources: emoji
// flags depend on the platform drawing the bundled emoji font, which not
// every platform does.

#include <QString>

namespace vantorel {

// The image URL ("qrc:/…") of the flag of a two-letter country code, in any
// case; empty when the code is not two letters or no flag is known for it.
QString flagAssetFor(const QString& countryCode);

} // namespace vantorel
