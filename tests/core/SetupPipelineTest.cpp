/*
 * Drives SetupPipeline from a stored profile to the encrypted config.yaml and the core that loads
 * it. The fixture writes the profile and script files, fills the container and supplies hooks; a
 * test then calls applyProfile and looks at the returned error, the stage reached, the toasts and
 * the written file. An empty returned text means success, and a failed apply leaves the stage
 * where it stopped. The second argument forces an apply; without it the pipeline runs only when
 * its inputs differ from the remembered setup state.
 */
#include "PipelineFixture.h"

#include "AwaitTask.h"
#include "WaitFor.h"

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

// The ports differ from what the tests expect in the output, which shows that the profile's values
// are replaced. Both groups and both proxies are real enough for the core to load.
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
    // The base class goes first, because makePipeline uses the container and the service.
    void SetUp() override
    {
        PipelineTest::SetUp();
        makePipeline(hooks());
    }

    // Returns a fresh set on each call, so a test can alter single hooks and hand the result to
    // makePipeline. The lambdas hold the fixture's pointer and must not outlive it.
    SetupPipelineHooks hooks()
    {
        SetupPipelineHooks hooks = pipelineHooks();
        hooks.scriptsDirPath = [this] { return path(u"scripts"_s); };
        hooks.apiBaseUrl = [] { return std::optional<QString>(u"https://api.account.test/v1"_s); };
        hooks.candidateHosts = [] { return QList<QString> { u"10.9.8.7"_s, u"bad.test,DIRECT\nMATCH"_s }; };
        hooks.showMessage = [this](const QString& text) { m_toasts.append(text); };
        return hooks;
    }

    // Replaces the pipeline, and with it the setup state the earlier one remembered.
    void makePipeline(SetupPipelineHooks hooks)
    {
        m_pipeline = std::make_unique<SetupPipeline>(*m_container, service(), std::move(hooks));
        // Belongs to the pipeline object, so it is set again for each new one. It ends the
        // endless-loop script within a fraction of a second.
        m_pipeline->scriptTimeLimit = 300ms;
    }

    // Stores the profile under a fixed id and makes it current. The file is written before the id
    // is set, so whatever follows the current profile finds it there. Calling it again replaces
    // the same profile.
    void addProfile(OverwriteType type = OverwriteType::standard, std::optional<qint64> scriptId = std::nullopt)
    {
        QDir().mkpath(path(u"profiles"_s));
        // Profiles lie encrypted on disk, under the same key that readConfig uses for the written
        // configuration.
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
        // Whole seconds, as the database keeps them: its answer then equals the
        // list set before it. Each save a second later than the one before.
        const qint64 second = DateTime::now().microsecondsSinceEpoch() / 1000000 + m_scriptSaves++;
        // With the clock at 1000.7 s the first save is stamped 1000 s and a second one straight
        // after it 1001 s, so two saves within one second still differ.
        m_container->putScript(Script { kScriptId, u"s"_s, DateTime::fromMicrosecondsSinceEpoch(second * 1000000) });
    }

    YAML::Node readConfig()
    {
        QFile file(path(u"config.yaml"_s));
        // Not an assertion, because those return without a value and cannot stand in a function
        // that returns one.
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

    // Collects the shown messages in order over the whole test, so a test that counts them for one
    // apply clears the list first.
    QList<QString> m_toasts;
    int m_scriptSaves = 0;
};

} // namespace

TEST_F(SetupPipelineTest, ForcedApplyWritesTheEncryptedConfigurationAndTheCoreLoadsIt)
{
    addProfile();
    m_container->putGlobalRule(Rule { 5, u"DOMAIN,added.test,MATCH"_s, std::nullopt });
    // The patch wins over the profile: mixed-port 7890 becomes 26801, and port, 7891 in the
    // profile, comes out as 0.
    ClashConfig patch;
    patch.mixedPort = 26801;
    patch.logLevel = LogLevel::warning;
    m_container->patchClashConfigProvider.set(patch);
    // Read beforehand so that the check is on the increase by one and not on a starting value.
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
    // Rules are tried from the top, so the direct ones for the account host and the candidate host
    // come first, then the added rule, then the profile's own. The added rule's target MATCH is
    // written as Proxy, the target of the profile's MATCH rule.
    EXPECT_EQ(rules(config),
        (std::vector<std::string> { "DOMAIN-SUFFIX,api.account.test,DIRECT", "IP-CIDR,10.9.8.7/32,DIRECT,no-resolve",
            "DOMAIN,added.test,Proxy", "DOMAIN-SUFFIX,example.com,Proxy", "MATCH,Proxy" }));

    // The core runs it: its groups are there.
    const ProxiesData proxies = waitForTask(service().getProxies());
    EXPECT_TRUE(proxies.all.contains(u"Proxy"_s));
}

// Uses the presence of config.yaml as the sign that the pipeline ran. The file is removed after
// the forced apply, so finding it again means that a later apply wrote it.
TEST_F(SetupPipelineTest, NonForcedApplyRunsOnlyWhenTheSetupStateChanged)
{
    addProfile();
    // No earlier setup: nothing.
    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(false, false)), QString());
    EXPECT_FALSE(QFile::exists(path(u"config.yaml"_s)));

    // This forced run leaves the remembered state that the next calls are compared with.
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
    // Index 2, since the two direct rules from the hooks take places 0 and 1.
    EXPECT_EQ(rules(readConfig())[2], "DOMAIN,new.test,DIRECT");
}

// With a script profile the global rule is left out, as the missing ignored.test shows. The direct
// rules from the hooks still go in front of what the script returned, so a script cannot push them
// down.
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

// The scripts fail in three ways: a result that is no configuration, a thrown error, and a loop
// that runs into the time limit. The pipeline is kept throughout, so its remembered state carries
// over from one step to the next.
TEST_F(SetupPipelineTest, FailingScriptsFailTheApplyAndTheSameInputsAreNotTriedAgain)
{
    for (const char* script : { "const main = () => 'x';", "function main() { throw new Error('nope'); }",
             "function main() { for (;;) {} }" }) {
        SCOPED_TRACE(script);
        addScript(script);
        addProfile(OverwriteType::script, kScriptId);
        m_toasts.clear();
        const QString error = waitForTask(m_pipeline->applyProfile(false, true));
        EXPECT_FALSE(error.isEmpty());
        // The script runs within the getConfig stage, and the stage name stays after the failure
        // to tell where it stopped.
        EXPECT_EQ(m_pipeline->setupStage(), u"getConfig"_s);
        ASSERT_EQ(m_toasts.size(), 1);
        EXPECT_EQ(m_toasts[0], error);
    }
    EXPECT_TRUE(debugLogText().contains(u"[E-SETUP-01] applyProfile setup failed (stage=getConfig, type=ScriptError)"_s));
    // An assertion, because the next line reads through the value.
    ASSERT_TRUE(m_pipeline->lastSetupState()) << "the failed setup's inputs are remembered";
    EXPECT_EQ(m_pipeline->lastSetupState()->script->id, kScriptId);

    // The same inputs again: no pipeline, no toast, no stage begun.
    m_toasts.clear();
    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(false, false)), QString());
    EXPECT_TRUE(m_toasts.isEmpty());
    EXPECT_EQ(m_pipeline->setupStage(), u"getConfig"_s);
    // The failures came before anything was written, and no earlier apply in this test succeeded.
    EXPECT_FALSE(QFile::exists(path(u"config.yaml"_s)));

    // A mended script is a new input.
    addScript("function main(config) { return config; }");
    // Not forced: the changed script alone must be enough to start the pipeline.
    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(true, false)), QString());
    EXPECT_EQ(m_pipeline->setupStage(), u"done"_s);
}

// The new state is remembered before the setup is known to succeed. Otherwise the same broken
// inputs would be tried, and reported, on each later apply.
TEST_F(SetupPipelineTest, AFailureAfterNewRulesLeavesTheNewStateRemembered)
{
    addProfile();
    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(true, true)), QString());
    m_container->putGlobalRule(Rule { 8, u"DOMAIN,new.test,DIRECT"_s, std::nullopt });
    VT_WAIT_FOR(m_container->addedRuleStreamProvider(kProfileId).value().valueOr({}).size() == 1);
    // The core can no longer read the profile: getConfig fails.
    ASSERT_TRUE(QFile::remove(profilePath(kProfileId)));
    m_toasts.clear();
    EXPECT_NE(waitForTask(m_pipeline->applyProfile(true, false)), QString());
    EXPECT_EQ(m_pipeline->setupStage(), u"getConfig"_s);
    // The first apply ran before the rule was added, so a size of 1 shows that the failed one
    // replaced its state.
    ASSERT_EQ(m_pipeline->lastSetupState()->addedRules.size(), 1);
    // Answers with an empty text although the profile file is still missing: nothing was run, so
    // nothing failed.
    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(true, false)), QString());
    EXPECT_EQ(m_toasts.size(), 1) << "the same inputs are not set up again";
}

// Whatever fails, an apply ends, says why and clears its loading flag.
TEST_F(SetupPipelineTest, AppliesAlwaysEndAndClearTheirLoading)
{
    addScript("function main(c) { return c; }");
    addProfile(OverwriteType::script, kScriptId);
    auto& loading = m_container->loadingProvider(LoadingTag::proxies);
    {
        SCOPED_TRACE("the script list's first load failed");
        m_container->scriptsProvider.set(ScriptsValue {});
        // The error is put on an empty value, so there is no earlier list of scripts to fall back
        // on.
        m_container->scriptsProvider.set(ScriptsValue {}.withError(u"no such table: scripts"_s));
        std::optional<QString> error;
        // The result lands in error once the task is over, so the wait below also proves that the
        // apply ends at all.
        auto apply = storeResultOf(m_pipeline->applyProfile(false, true), error);
        VT_WAIT_FOR(error);
        EXPECT_TRUE(error->contains(u"no such table: scripts"_s)) << error->toStdString();
        EXPECT_EQ(m_pipeline->setupStage(), u"setup-state"_s);
        EXPECT_EQ(m_toasts, QList<QString> { *error });
        EXPECT_TRUE(loading.value()) << "on for its minimum";
        // The flag follows the test's clock, so its minimum time passes here without real waiting.
        m_clock.advance(LoadingFlag::kMinimumOn);
        EXPECT_FALSE(loading.value());
    }
    // Gives the list back, so that the second part gets past the setup-state stage and fails
    // later.
    m_container->scriptsProvider.set(ScriptsValue::loaded({ Script { kScriptId, u"s"_s, DateTime::now() } }));
    {
        SCOPED_TRACE("the core's answer after the setup does not decode");
        SetupPipelineHooks failing = hooks();
        failing.afterSetup = []() -> QCoro::Task<> {
            throw JsonError(u"groups: not a list"_s);
            // Never reached, but it makes the lambda a coroutine: the exception then arrives
            // through the task instead of being thrown by the call itself.
            co_return;
        };
        makePipeline(std::move(failing));
        m_toasts.clear();
        std::optional<QString> error;
        auto apply = storeResultOf(m_pipeline->applyProfile(false, true), error);
        VT_WAIT_FOR(error);
        EXPECT_TRUE(error->contains(u"groups: not a list"_s)) << error->toStdString();
        // The failing hook runs after the last stage is set, so the stage reads done even though
        // the apply returns an error and shows it.
        EXPECT_EQ(m_pipeline->setupStage(), u"done"_s);
        EXPECT_EQ(m_toasts, QList<QString> { *error });
        EXPECT_TRUE(loading.value()) << "on for its minimum";
        m_clock.advance(LoadingFlag::kMinimumOn);
        EXPECT_FALSE(loading.value());
    }
}

// A restart that stops the core under a slow apply brings the session back
// itself: the apply's failure must not switch it off or restart once more.
TEST_F(SetupPipelineTest, AnApplyCutShortByARestartLeavesTheSessionToTheRestart)
{
    addProfile();
    bool restarting = false;
    int sessionStops = 0;
    int recoveries = 0;
    SetupPipelineHooks cut = hooks();
    cut.isCoreRestarting = [&] { return restarting; };
    cut.stopCoreSession = [&]() -> QCoro::Task<> {
        ++sessionStops;
        co_return;
    };
    // Counts any error as a core failure, so the zero recoveries below cannot come from an error
    // that did not qualify.
    cut.isCoreFailure = [](const QString&) { return true; };
    cut.startAutoRecovery = [&](const QString&, bool) { ++recoveries; };
    makePipeline(std::move(cut));
    // Marks the session as running; the unchanged value at the end shows that the failed apply did
    // not clear it.
    m_container->runTimeProvider.set(1000);
    // Holds back the core's answer to setupConfig, so that the stop below falls in the middle of
    // the apply.
    setBehaviour("slow setupConfig 3000\n");

    std::optional<QString> error;
    auto apply = storeResultOf(m_pipeline->applyProfile(false, true), error);
    VT_WAIT_FOR(m_pipeline->setupStage() == u"setupConfig"_s);
    // Raised before the core is stopped, since the apply may fail while the stop is still under
    // way.
    restarting = true;
    EXPECT_TRUE(waitForTask(service().stopCore(true)));
    VT_WAIT_FOR(error);
    EXPECT_TRUE(error->contains(u"core no response: setupConfig"_s)) << error->toStdString();
    EXPECT_EQ(sessionStops, 0);
    EXPECT_EQ(recoveries, 0);
    EXPECT_EQ(m_container->runTimeProvider.value(), std::optional<qint64>(1000));
}

TEST_F(SetupPipelineTest, ForcedApplyWithoutAProfileSendsAnEmptyConfiguration)
{
    EXPECT_EQ(waitForTask(m_pipeline->applyProfile(false, true)), QString());
    const YAML::Node config = readConfig();
    // Empty text loads as a null node and {} as a map without entries; either one counts as an
    // empty configuration.
    EXPECT_TRUE(config.IsNull() || (config.IsMap() && config.size() == 0)) << YAML::Dump(config);
    EXPECT_EQ(m_pipeline->setupStage(), u"done"_s);
}

TEST_F(SetupPipelineTest, CoreErrorsFailTheirStage)
{
    // The profile file is missing: the core's getConfig fails.
    Profile profile;
    profile.id = 9;
    // The profile is registered without a file, so its id is valid to the pipeline and the failure
    // appears only when the core is asked for the configuration.
    m_container->putProfileEntry(profile);
    m_container->currentProfileIdProvider.set(9);
    const QString error = waitForTask(m_pipeline->applyProfile(false, true));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(m_pipeline->setupStage(), u"getConfig"_s);
    // Exactly one message, with the same text that applyProfile returned.
    EXPECT_EQ(m_toasts, QList<QString> { error });
}
