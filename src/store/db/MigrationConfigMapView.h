#pragma once

#include "model/profile/MigrationData.h"

#include <optional>

namespace vantorel::db {

// The settings part of restored data, read only; none when the data has none.
// Records never change once made, so a const view of the map is the map itself.
inline const std::optional<OrderedMap<QString, AnyValue>>& migrationConfigMapView(const MigrationData& data)
{
    return data.configMap;
}

} // namespace vantorel::db
