#pragma once

#include "model/profile/Profile.h"
#include "model/state/FileInfo.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace vantorel {

class AppPaths;
class DataCodec;
class ProfileCore;

// Where profile files lie and the one road by which new configuration text
// becomes a profile file: checked by the core first, then encoded and written
// atomically, so the file is always the old content or the new, validated one.
class ProfileFiles final {
public:
    ProfileFiles(const AppPaths& paths, DataCodec& codec, ProfileCore& core);

    QString profileFilePath(qint64 id) const;
    // The profile's folder of provider files, inside the providers root.
    QString providerFolderPath(qint64 id) const;
    bool profileFileExists(qint64 id) const;

    // The file's size and modification time; none when it does not exist
    // (nothing is created: an empty file would pass for downloaded content).
    std::optional<FileInfo> loadProfileFileInfo(const Profile& profile) const;

    // Validates, encodes and writes the content as the profile's file; returns
    // the profile stamped with the current time as lastUpdateDate. The caller
    // stores the profile. Throws ProfileError with the core's answer when it
    // rejects the content or gives none, FileError when the file cannot be
    // written, DataCodecError when it cannot be encoded; the former file then
    // stays as it was.
    QCoro::Task<Profile> saveProfileContent(Profile profile, QByteArray content);
    // The core's verdict on the content, checked in a private copy that is
    // removed afterwards: "" when valid, else the core's error text. Throws
    // ProfileError when the core gives no verdict, FileError when the copy
    // cannot be written.
    QCoro::Task<QString> validateProfileText(QByteArray content);

    // Whether the file exists and reads as profile text (plain, or decodable).
    QCoro::Task<bool> decryptProfileFile(QString path);
    // The plain bytes of an encoded buffer; a buffer without the magic as it is.
    QCoro::Task<QByteArray> dataCodecDecode(QByteArray bytes);
    // The profile's configuration text; FileError when unreadable.
    QCoro::Task<QByteArray> readProfileText(qint64 id);

    // Removes the profile file (when present), then has the core remove the
    // provider folder. Throws FileError when the file stays.
    QCoro::Task<> deleteProfileFiles(qint64 id);

    // The text raised when the core gives no verdict.
    static QString noValidationAnswerText();

private:
    const AppPaths& m_paths;
    DataCodec& m_codec;
    ProfileCore& m_core;
};

} // namespace vantorel
