/*
 * Creates an empty file in a fresh folder, lets callers rewrite it and deletes the folder with the
 * object. write() opens only an existing file, so after remove() it throws FileError.
 */
#include "common/PrivateTempFile.h"

#include "common/AppPaths.h"
#include "common/Identifiers.h"

#include <QDir>
#include <QFile>
#include <QStringBuilder>

namespace vantorel {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

PrivateTempFile::PrivateTempFile(const QString& temporaryFolder, FileTexts texts, const QString& fileName)
    : m_texts(std::move(texts))
    , m_folder(QDir(temporaryFolder).filePath(QStringLiteral("vantorel-XXXXXX")))
{
    // The folder is made with mkdtemp, owner-only from the start.
    if (!m_folder.isValid())
        throw FileError(m_texts.cannotMakePrivateFolder.arg(temporaryFolder, m_folder.errorString()).toStdString());
    m_path = m_folder.filePath(fileName.isEmpty() ? u"temp" % generateUniqueId() : fileName);
    QFile file(m_path);
    // NewOnly fails if the name is already taken. When this throws, the destructor does not run,
    // but m_folder is already built and its own destructor removes the folder.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        throw FileError(m_texts.cannotCreate.arg(m_path, file.errorString()).toStdString());
}

PrivateTempFile::~PrivateTempFile()
{
    remove();
}

void PrivateTempFile::write(const QByteArray& bytes) const
{
    // Truncated in place: the file keeps the permissions it was made with.
    QFile file(m_path);
    // write() may only fill QFile's buffer; flush() makes a failure such as a full disk show here,
    // where it can still be thrown.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly)
        || file.write(bytes) != bytes.size() || !file.flush())
        throw FileError(m_texts.cannotWrite.arg(m_path, file.errorString()).toStdString());
}

void PrivateTempFile::remove()
{
    if (m_folder.isValid())
        m_folder.remove();
}

} // namespace vantorel
