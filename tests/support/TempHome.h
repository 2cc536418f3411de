#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>

namespace vantorel::test {

// Gives each test its own empty home folder: HOME and the XDG folders point
// into a fresh temporary folder, which is removed after the test.
class TempHome : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary home folder.
    QString home() const { return m_dir.path(); }
    // A path below the temporary home folder.
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    std::map<QByteArray, std::pair<bool, QByteArray>> m_saved;
};

} // namespace vantorel::test
