/*
 * Gives store tests whole-file reading and writing, along with the store headers they build on.
 */
#pragma once

#include "AwaitTask.h"
#include "store/Preferences.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"

#include <QFile>

#include <memory>

namespace vantorel::test {

// A file that cannot be opened gives the same empty result as an empty file.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace vantorel::test
