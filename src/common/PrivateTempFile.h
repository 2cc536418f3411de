#pragma once

// A scratch file that only the user can read: made exclusively (0600) in a
// folder of its own (0700) inside the temporary folder, so no other account
// can read it or put a file in its place. The folder and all in it are removed
// when the object goes, however the work that used it ended.

#include "common/FileTexts.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vantorel {

class PrivateTempFile final {
public:
    // FileError when the folder or the file cannot be made, said with the texts
    // (which write() uses too, also on a worker). The file name is "temp"
    // followed by a unique text when none is given.
    PrivateTempFile(const QString& temporaryFolder, FileTexts texts, const QString& fileName = {});
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;
    ~PrivateTempFile();

    QString path() const { return m_path; }
    QString folderPath() const { return m_folder.path(); }

    // Replaces the content; FileError on any failure.
    void write(const QByteArray& bytes) const;
    // Removes the folder now (also done on destruction).
    void remove();

private:
    FileTexts m_texts;
    QTemporaryDir m_folder;
    QString m_path;
};

} // namespace vantorel
