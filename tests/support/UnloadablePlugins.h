#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QLibraryInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace vantorel::test {

// Plug-in files a loader must refuse: a missing file, a file that is not a
// library, and a plug-in of Qt's own that loads but serves another interface
// (last).
class UnloadablePlugins final {
public:
    UnloadablePlugins()
    {
        QFile text(m_dir.filePath(QStringLiteral("text.so")));
        EXPECT_TRUE(text.open(QIODevice::WriteOnly) && text.write("not a library") > 0);
        EXPECT_TRUE(QFile::exists(otherPlugin()));
    }

    QStringList files() const
    {
        return { m_dir.filePath(QStringLiteral("missing.so")), m_dir.filePath(QStringLiteral("text.so")),
            otherPlugin() };
    }

private:
    static QString otherPlugin()
    {
        return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/tls/libqcertonlybackend.so");
    }

    QTemporaryDir m_dir;
};

} // namespace vantorel::test
