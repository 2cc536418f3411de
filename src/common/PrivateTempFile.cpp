#include "common/PrivateTempFile.h"

#include "common/AppPaths.h"
#include "common/Identifiers.h"

#include <QDir>
#include <QFile>
#include <QStringBuilder>

namespace vantorel {

namespace {

std::string text(const QString& value)
{
    return value.toStdString();
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

PrivateTempFile::PrivateTempFile(const QString& temporaryFolder, const QString& fileName)
    : m_folder(QDir(temporaryFolder).filePath(QStringLiteral("vantorel-XXXXXX")))
{
    // The folder is made with mkdtemp, owner-only from the start.
    if (!m_folder.isValid())
        throw FileError("cannot create a private folder in " + text(temporaryFolder) + ": "
            + text(m_folder.errorString()));
    m_path = m_folder.filePath(fileName.isEmpty() ? u"temp" % generateUniqueId() : fileName);
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        throw FileError("cannot create " + text(m_path) + ": " + text(file.errorString()));
}

PrivateTempFile::~PrivateTempFile()
{
    remove();
}

void PrivateTempFile::write(const QByteArray& bytes) const
{
    // Truncated in place: the file keeps the permissions it was made with.
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly))
        throw FileError("cannot write " + text(m_path) + ": " + text(file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw FileError("cannot write " + text(m_path) + ": " + text(file.errorString()));
}

void PrivateTempFile::remove()
{
    if (m_folder.isValid())
        m_folder.remove();
}

} // namespace vantorel
