/*
 * Guards the way from new configuration text to a stored profile file, and reads such files back.
 * Saving first shows the core a short-lived plain copy; only an empty verdict leads on to encoding
 * and to a write that replaces the old file in one step. Reading and the readability check go
 * through the same codec. Nothing is cached: paths are worked out from the id on each call, and
 * the paths, codec and core are references that must outlive this object and its running
 * coroutines.
 */
#include "profiles/ProfileFiles.h"

#include "common/AppPaths.h"
#include "common/Identifiers.h"
#include "core/DataCodec.h"
#include "l10n/AppLocalizations.h"
#include "profiles/ProfileCore.h"
#include "profiles/ProfileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vantorel {

namespace {

// Runs on the user-interface thread, as the callers below do.
l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}

// The plain copy the core reads: in a fresh folder that only the user can
// enter, removed with everything in it when this goes out of scope.
class ValidationCopy final {
public:
    // QTemporaryDir replaces the XXXXXX with random characters, so checks running at the same time
    // get folders of their own.
    ValidationCopy(const QString& temporaryFolder, const QByteArray& content)
        : m_folder(QDir(temporaryFolder).filePath(u"vantorel-check-XXXXXX"_s))
    {
        if (!m_folder.isValid())
            throw FileError(texts().privateFolderCannotMake(temporaryFolder, m_folder.errorString()).toStdString());
        QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = m_folder.filePath(u"temp"_s + generateUniqueId());
        QFile file(m_path);
        // NewOnly refuses a file that already exists. The flush brings out write errors, such as a
        // full disk, before the core reads the copy; the file itself closes when the constructor
        // ends.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)
            || file.write(content) != content.size() || !file.flush())
            throw FileError(texts().fileCannotWrite(m_path, file.errorString()).toStdString());
    }

    const QString& path() const { return m_path; }
    void remove() { m_folder.remove(); }

private:
    // Once constructed, this member is destroyed even if the constructor's body throws, so a
    // failed write leaves no folder behind.
    QTemporaryDir m_folder;
    QString m_path;
};

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileError(texts().folderCannotMake(folder).toStdString());
    // QSaveFile writes to a temporary file and puts it in place of the target only in commit(). If
    // any of the three steps fails, the target keeps its former content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(texts().fileCannotWrite(path, file.errorString()).toStdString());
}

} // namespace

ProfileFiles::ProfileFiles(const AppPaths& paths, DataCodec& codec, ProfileCore& core)
    : m_paths(paths)
    , m_codec(codec)
    , m_core(core)
{
}

QString ProfileFiles::profileFilePath(qint64 id) const
{
    return m_paths.profileFilePath(QString::number(id));
}

QString ProfileFiles::providerFolderPath(qint64 id) const
{
    return m_paths.providerDirPath(QString::number(id));
}

bool ProfileFiles::profileFileExists(qint64 id) const
{
    // isFile() is false for a folder of that name, so only a real file counts as present.
    return QFileInfo(profileFilePath(id)).isFile();
}

std::optional<FileInfo> ProfileFiles::loadProfileFileInfo(const Profile& profile) const
{
    const QFileInfo info(profileFilePath(profile.id));
    if (!info.isFile())
        return std::nullopt;
    return FileInfo { info.size(), DateTime::fromQDateTime(info.lastModified()) };
}

QString ProfileFiles::noValidationAnswerText()
{
    return u"[E-CORE-05] core no response: validateConfig"_s;
}

QCoro::Task<QString> ProfileFiles::validateProfileText(QByteArray content)
{
    // Declared outside the block so that the answer outlives the copy, which is gone before
    // anything is thrown or returned.
    std::optional<QString> verdict;
    {
        ValidationCopy copy(m_paths.getTemporaryDirPath(), content);
        const QString path = copy.path();
        // The copy lives in the coroutine's frame across this wait, so its file exists for as long
        // as the core is reading.
        verdict = co_await m_core.validateConfigFile(path);
        copy.remove();
    }
    // No value means the core did not answer; an empty string is an answer and means valid.
    if (!verdict)
        throw ProfileError(noValidationAnswerText());
    const QString answer = *verdict;
    co_return answer;
}

QCoro::Task<Profile> ProfileFiles::saveProfileContent(Profile profile, QByteArray content)
{
    QCoro::Task<QString> validating = validateProfileText(content);
    const QString verdict = co_await validating;
    if (!verdict.isEmpty())
        throw ProfileError(verdict);

    // An encoding failure throws here, before the profile's file is touched.
    const QByteArray encoded = co_await m_codec.encode(content);
    writeAtomically(profileFilePath(profile.id), encoded);
    // Stamped only after the write has been committed, so a failed save never yields a newer date.
    profile.lastUpdateDate = DateTime::now();
    co_return profile;
}

QCoro::Task<bool> ProfileFiles::decryptProfileFile(QString path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        co_return false;
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got even when reading breaks off, so the error has to be asked
    // for separately.
    if (file.error() != QFileDevice::NoError)
        co_return false;
    if (!DataCodec::isEncoded(bytes))
        co_return true;
    bool readable = true;
    try {
        // The decoded bytes are dropped; what counts is whether decoding throws.
        co_await m_codec.decode(bytes);
    } catch (const std::exception&) {
        readable = false;
    }
    co_return readable;
}

QCoro::Task<QByteArray> ProfileFiles::dataCodecDecode(QByteArray bytes)
{
    // Not a coroutine itself: it hands on the codec's task, and decoding errors reach whoever
    // awaits that.
    return m_codec.decode(std::move(bytes));
}

QCoro::Task<QByteArray> ProfileFiles::readProfileText(qint64 id)
{
    const QString path = profileFilePath(id);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(texts().fileCannotRead(path, file.errorString()).toStdString());
    QByteArray bytes = file.readAll();
    QByteArray plain = co_await m_codec.decode(std::move(bytes));
    co_return plain;
}

QCoro::Task<> ProfileFiles::deleteProfileFiles(qint64 id)
{
    const QString path = profileFilePath(id);
    // A missing file is no error, as a profile may never have been downloaded. If removal fails,
    // the throw comes before the provider folder is touched.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw FileError(texts().fileCannotDelete(path).toStdString());
    const QString folder = providerFolderPath(id);
    co_await m_core.deleteFile(folder);
}

} // namespace vantorel
