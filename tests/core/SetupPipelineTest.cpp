#include "PipelineFixture.h"

#include "core/RealConfig.h"
#include "core/SetupPipeline.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <yaml-cpp/yaml.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kProfileId = 101;
constexpr qint64 kScriptId = 202;

const char* kProfileYaml = R"(mixed-port: 7890
port: 7891
proxies:
  - {name: HK-01, type: socks5, server: 127.0.0.1, port: 1}
  - {name: US-01, type: socks5, server: 127.0.0.1, port: 2}
proxy-groups:
  - {name: Proxy, type: select, proxies: [Auto, HK-01, US-01]}
  - {name: Auto, type: url-test, proxies: [HK-01, US-01], url: "http://t.test/"}
rules:
  - DOMAIN-SUFFIX,example.com,Proxy
  - MATCH,Proxy
)";

class SetupPipelineTest : public PipelineTest {
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        SetupPipelineHooks hooks = pipelineHooks();
        hooks.scriptsDirPath = [this] { return path(u"scripts"_s); };
        hooks.apiBaseUrl = [] { return std::optional<QString>(u"https://api.account.test/v1"_s); };
        hooks.candidateHosts = [] { return QList<QString> { u"10.9.8.7"_s, u"bad.test,DIRECT\nMATCH"_s }; };
        hooks.showMessage = [this](const QString& text) { m_toasts.append(text); };
        m_pipeline = std::make_unique<SetupPipeline>(*m_container, service(), hooks);
        m_pipeline->scriptTimeLimit = 300ms;
    }

    void addProfile(OverwriteType type = OverwriteType::standard, std::optional<qint64> scriptId = std::nullopt)
    {
        QDir().mkpath(path(u"profiles"_s));
        writeFileAtomically(profilePath(kProfileId), DataCodec::encodeWithKey(QByteArray(kProfileYaml), m_key));
        Profile profile;
        profile.id = kProfileId;
        profile.label = u"P"_s;
        profile.overwriteType = type;
        profile.scriptId = scriptId;
        m_container->putProfileEntry(profile);
        m_container->currentProfileIdProvider.set(kProfileId);
    }

    void addScript(const char* text)
    {
        writeFileAtomically(path(u"scripts/"_s + QString::number(kScriptId) + u".js"_s), QByteArray(text));
        m_container->putScript(Script { kScriptId, u"s"_s, DateTime::now() });
    }

    YAML::Node readConfig()
    {
        QFile file(path(u"config.yaml"_s));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return YAML::Load(DataCodec::decodeWithKey(file.readAll(), m_key).toStdString());
    }

    std::vector<std::string> rules(const YAML::Node& config)
    {
        std::vector<std::string> result;
        for (const auto& rule : config["rules"])
            result.push_back(rule.as<std::string>());
        return result;
    }

    QList<QString> m_toasts;
};

} // namespace

TEST_F(SetupPipelineTest, ForcedApplyWritesTheEncryptedConfigurationAndTheCoreLoadsIt)
{
    addProfile();
    m_container->putGlobalRule(Rule { 5, u"DOMAIN,added.test,MATCH"_s, std::nullopt });
    ClashConfig patch;
    patch.mixedPort = 26801;
    patch.logLevel = LogLevel::warning;
    m_container->patchClashConfigProvider.set(patch);
    const qint64 ipChecks = m_container->checkIpNumProvider.value();
    bool sent = false;

    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(false, true, [&] { sent = true; })), QString());
    EXPECT_TRUE(sent);
    EXPECT_EQ(m_pipeline->setupStage(), u"done"_s);
    EXPECT_EQ(m_container->checkIpNumProvider.value(), ipChecks + 1);
    ASSERT_TRUE(m_pipeline->lastSetupState());
    EXPECT_EQ(m_pipeline->lastSetupState()->profileId, kProfileId);

    const YAML::Node config = readConfig();
    EXPECT_EQ(config["mixed-port"].as<int>(), 26801);
    EXPECT_EQ(config["port"].as<int>(), 0);
    EXPECT_EQ(config["log-level"].as<std::string>(), "warning");
    EXPECT_FALSE(config["tun"]["enable"].as<bool>());
    EXPECT_FALSE(config["profile"]["store-selected"].as<bool>());
    EXPECT_EQ(config["proxies"].size(), 2u);
    EXPECT_EQ(rules(config),
        (std::vector<std::string> { "DOMAIN-SUFFIX,api.account.test,DIRECT", "IP-CIDR,10.9.8.7/32,DIRECT,no-resolve",
            "DOMAIN,added.test,Proxy", "DOMAIN-SUFFIX,example.com,Proxy", "MATCH,Proxy" }));

    // The core runs it: its groups are there.
    const ProxiesData proxies = waitForTask(service().getProxies());
    EXPECT_TRUE(proxies.all.contains(u"Proxy"_s));
}

TEST_F(SetupPipelineTest, NonForcedApplyRunsOnlyWhenTheSetupStateChanged)
{
    addProfile();
    // No earlier setup: nothing.
    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(false, false)), QString());
    EXPECT_FALSE(QFile::exists(path(u"config.yaml"_s)));

    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(true, true)), QString());
    ASSERT_TRUE(QFile::remove(path(u"config.yaml"_s)));
    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(false, false)), QString());
    EXPECT_FALSE(QFile::exists(path(u"config.yaml"_s))) << "unchanged inputs apply nothing";

    m_container->putGlobalRule(Rule { 6, u"DOMAIN,new.test,DIRECT"_s, std::nullopt });
    // The profile's rule list follows the database's watched query.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto& rules = m_container->addedRuleStreamProvider(kProfileId).value();
        return rules.value && rules.value->size() == 1;
    }));
    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(false, false)), QString());
    ASSERT_TRUE(QFile::exists(path(u"config.yaml"_s)));
    EXPECT_EQ(rules(readConfig())[2], "DOMAIN,new.test,DIRECT");
}

TEST_F(SetupPipelineTest, ScriptProfiles)
{
    addScript("const main = (config) => ({ ...config, rules: ['DOMAIN,script.test,DIRECT', ...config.rules] });");
    addProfile(OverwriteType::script, kScriptId);
    m_container->putGlobalRule(Rule { 7, u"DOMAIN,ignored.test,DIRECT"_s, std::nullopt });
    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(false, true)), QString());
    const YAML::Node config = readConfig();
    EXPECT_TRUE(config["proxy-providers"].IsMap());
    EXPECT_EQ(rules(config),
        (std::vector<std::string> { "DOMAIN-SUFFIX,api.account.test,DIRECT", "IP-CIDR,10.9.8.7/32,DIRECT,no-resolve",
            "DOMAIN,script.test,DIRECT", "DOMAIN-SUFFIX,example.com,Proxy", "MATCH,Proxy" }));
}

TEST_F(SetupPipelineTest, FailingScriptsFailTheApplyAndAreRetriedWithTheSameInputs)
{
    for (const char* script : { "const main = () => 'x';", "function main() { throw new Error('nope'); }",
             "function main() { for (;;) {} }" }) {
        SCOPED_TRACE(script);
        addScript(script);
        addProfile(OverwriteType::script, kScriptId);
        m_toasts.clear();
        const QString error = waitForTask(m_pipeline->applyProfile(false, true));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(m_pipeline->setupStage(), u"getConfig"_s);
        ASSERT_EQ(m_toasts.size(), 1);
        EXPECT_EQ(m_toasts[0], error);
    }
    EXPECT_FALSE(m_pipeline->lastSetupState()) << "a failed apply is not recorded";
    EXPECT_TRUE(debugLogText().contains(u"[E-SETUP-01] applyProfile setup failed (stage=getConfig, type=ScriptError)"_s));

    // The run's only applies failed: a later change still reaches the core
    // through the ordinary, non-forced apply.
    addScript("function main(config) { return config; }");
    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(true, false)), QString());
    EXPECT_EQ(m_pipeline->setupStage(), u"done"_s);
    ASSERT_TRUE(m_pipeline->lastSetupState());
}

TEST_F(SetupPipelineTest, ForcedApplyWithoutAProfileStillOpensTheMixedPort)
{
    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(false, true)), QString());
    const YAML::Node config = readConfig();
    EXPECT_EQ(config["mixed-port"].as<int>(), int(ClashConfig {}.mixedPort));
    EXPECT_EQ(config["rules"].size(), 0u);
}

TEST_F(SetupPipelineTest, CoreErrorsFailTheirStage)
{
    // The profile file is missing: the core's getConfig fails.
    Profile profile;
    profile.id = 9;
    m_container->putProfileEntry(profile);
    m_container->currentProfileIdProvider.set(9);
    const QString error = waitForTask(m_pipeline->applyProfile(false, true));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(m_pipeline->setupStage(), u"getConfig"_s);
    EXPECT_EQ(m_toasts, QList<QString> { error });
}
