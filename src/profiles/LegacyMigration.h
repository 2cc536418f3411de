#pragma once

// Data of the older layout (data version 0): the whole state in one JSON map,
// settings under older key names and the scripts, rules and profiles as lists
// with text ids. The conversion gives the current layout: settings under the
// current keys, new numeric ids, table rows, and the profile and script files
// placed under the new ids in the target folder.

#include "common/FileTexts.h"
#include "common/Json.h"
#include "model/AnyValue.h"
#include "model/profile/MigrationData.h"

#include <QString>

#include <functional>

namespace vantorel {

// A legacy id forms a file path only when it is 1 to 64 letters, digits, "_" or "-".
bool isSafeLegacyId(const QString& id);

// Copies the file when the source is a regular file (missing folders made),
// replacing the target; nothing when the source is missing.
void copyFileIfExists(const QString& source, const QString& target, const FileTexts& texts);

using IdSource = std::function<qint64()>;

// Converts the map (JsonError on a value of the wrong kind). Reads legacy
// profile files from sourceDir/profiles and writes the profile and script files
// into targetDir; runs on a worker thread. Ids from newId (the app's generator
// by default).
MigrationData migrateLegacyBackup(
    Json map, const QString& sourceDir, const QString& targetDir, const FileTexts& texts, IdSource newId = {});
// The converter start-up takes, its failures said with the texts given.
std::function<MigrationData(OrderedMap<QString, AnyValue>, QString, QString)> legacyDataConverter(FileTexts texts);

} // namespace vantorel
