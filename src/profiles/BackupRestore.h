#pragma once

// Reading a backup archive back: unpacked into a freshly emptied restore folder
// (unsafe names, links and folders skipped, entries and bytes capped), its
// config.json and database read, and the files the home folder will get made
// ready beside them. Nothing of the home folder changes here.

#include "common/Json.h"
#include "model/profile/MigrationData.h"
#include "profiles/BackupTexts.h"
#include "profiles/ZipArchive.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace vantorel {

// A restore that cannot go on; what() is the text shown to the user.
class RestoreError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct UnpackLimits {
    qint64 maxEntries = 100'000;
    // Bytes written, counted as they are written (sizes in the archive are not trusted).
    qint64 maxBytes = qint64(4) << 30;
};

struct StagedFile {
    QString staged;
    QString target;
};

struct StagedRestore {
    MigrationData data;
    // Files for the home folder, profile files already encoded with this machine's key.
    QList<StagedFile> files;
    // Profiles whose entry this machine cannot open (left out).
    QList<Profile> unreadableProfiles;
};

// The name below the restore folder, or none for a name that is unsafe:
// backslashes as "/", empty and "." segments dropped, ".." resolved; empty,
// absolute and escaping names give none.
std::optional<QString> normalisedEntryName(const QString& name);

// Runs on a worker thread. RestoreError, JsonError (older data of the wrong
// kind), DatabaseError; FileError, before anything is written, when the zip
// library cannot be loaded.
StagedRestore readBackupArchive(const QString& zipPath, const QString& restoreDir, const QString& homeDir,
    const QByteArray& key, const BackupTexts& texts, const UnpackLimits& limits = {},
    const ZipArchiveLoad& zipLibrary = loadZipArchive());

} // namespace vantorel
