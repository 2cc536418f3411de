#pragma once

#include "CoreLinkFixture.h"
#include "ManualClock.h"

#include "core/SetupPipeline.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"

#include <memory>

namespace vantorel::test {

// A started stand-in core and a provider container on real preferences and a
// real database in the test's home; the setup pipeline is built by the test
// from pipelineHooks().
class PipelineTest : public CoreLinkTest {
protected:
    void SetUp() override
    {
        CoreLinkTest::SetUp();
        makeConnection(shortLimits());
        startAndInit();
        m_prefs = std::make_unique<Preferences>(path(QStringLiteral("preferences.json")));
        m_loader = std::make_unique<StoredConfigLoader>(*m_prefs, m_secure, home());
        m_db = std::make_unique<db::AppDatabase>(db::AppDatabase::databaseFilePath(home()));
        ProviderContainerInputs inputs;
        inputs.storedConfig = m_loader.get();
        inputs.database = m_db.get();
        inputs.osMajorVersion = 14;
        inputs.clock = &m_clock;
        m_container = waitForTask(buildProviderContainer(inputs));
    }

    void TearDown() override
    {
        m_pipeline.reset();
        m_container.reset();
        m_db.reset();
        CoreLinkTest::TearDown();
    }

    QString profilePath(qint64 id) const
    {
        return path(QStringLiteral("profiles/") + QString::number(id) + QStringLiteral(".yaml"));
    }

    // Encrypts with the test key, keeps every file in the test's home, logs to the test's log.
    SetupPipelineHooks pipelineHooks()
    {
        SetupPipelineHooks hooks;
        hooks.encode = [key = m_key](QByteArray plain) -> QCoro::Task<QByteArray> {
            co_return DataCodec::encodeWithKey(plain, key);
        };
        hooks.profileFilePath = [this](qint64 id) { return profilePath(id); };
        hooks.profilesDirPath = [this] { return path(QStringLiteral("profiles")); };
        hooks.configFilePath = [this] { return path(QStringLiteral("config.yaml")); };
        hooks.debugLog = m_log.get();
        return hooks;
    }

    MemorySecureStore m_secure;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<StoredConfigLoader> m_loader;
    std::unique_ptr<db::AppDatabase> m_db;
    // The loading flags' minimum passes when a test moves it.
    ManualClock m_clock;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<SetupPipeline> m_pipeline;
};

} // namespace vantorel::test
