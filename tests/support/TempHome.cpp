/*
 * Points HOME and the XDG variables into the test's temporary folder in SetUp and puts the earlier
 * values back in TearDown.
 */
#include "TempHome.h"

#include <QDir>

namespace vantorel::test {

namespace {
const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};
}

void TempHome::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // The flag is kept beside the value because qgetenv gives an empty array both for an unset and
    // for an empty variable; TearDown must unset only the first.
    for (const char* name : kVariables)
        m_saved[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    qputenv("HOME", QFile::encodeName(home()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral(".config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral(".local/share"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(path(QStringLiteral(".cache"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(path(QStringLiteral(".local/state"))));
}

void TempHome::TearDown()
{
    for (const auto& [name, value] : m_saved) {
        if (value.first)
            qputenv(name.constData(), value.second);
        else
            qunsetenv(name.constData());
    }
    m_saved.clear();
}

} // namespace vantorel::test
