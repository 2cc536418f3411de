// The preview of a profile's configuration, built by the setup pipeline over
// the stand-in core (a real child process) from the profile's encrypted file,
// in standard and in script mode, and shown in the read-only editor.
#include "PageHarness.h"
#include "PipelineFixture.h"
#include "WaitFor.h"
#include "WatchedQueries.h"

#include "components/MessageQueue.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "core/YamlWriter.h"
#include "pages/profiles/ProfileRoads.h"
#include "pages/profiles/ProfilesPageServices.h"
#include "store/AppController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlIncubationController>

#include <yaml-cpp/yaml.h>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Both ids are fixed because each names something on disk as well as an entry in the container:
// the encrypted file comes from profilePath(301), and the script is written to scripts/402.js.
constexpr qint64 kProfileId = 301;
constexpr qint64 kScriptId = 402;

// The port and the two rules are the values the tests look for later. 7890 has to give way to the
// session's port, while the DOMAIN-SUFFIX rule has to be found unchanged in the standard preview.
const char* kProfileYaml = R"(mixed-port: 7890
proxies:
  - {name: HK-01, type: socks5, server: 127.0.0.1, port: 1}
proxy-groups:
  - {name: Proxy, type: select, proxies: [HK-01]}
rules:
  - DOMAIN-SUFFIX,example.com,Proxy
  - MATCH,Proxy
)";

// Adds to the pipeline fixture what the preview road needs: a controller on the same container,
// services whose builder runs the real pipeline, a toast queue and an empty scene with an overlay
// layer. A test sets rules, mode or script on the container, waits for the database, then opens
// the preview and reads the editor's properties.
class ProfilePreview : public PipelineTest {
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        SetupPipelineHooks hooks = pipelineHooks();
        // The same directory addScript writes to, so a script put there by a test is the one the
        // pipeline finds.
        hooks.scriptsDirPath = [this] { return path(u"scripts"_s); };
        m_pipeline = std::make_unique<SetupPipeline>(*m_container, service(), hooks);
        // Two seconds for a script stay well inside the fifteen that openPreview waits for the
        // editor.
        m_pipeline->scriptTimeLimit = 2000ms;
        m_controller.attach(nullptr, *m_container);
        m_services.controller = &m_controller;
        // The builder captures these two pointers by value, since the locals end with SetUp while
        // the services keep the function. It may be called as long as the pipeline and the
        // container live.
        SetupPipeline* pipeline = m_pipeline.get();
        ProviderContainer* container = m_container.get();
        m_services.buildProfileConfig = [pipeline, container](qint64 id) {
            return buildProfilePreview(*pipeline, *container, id);
        };
        m_services.encodeToYaml = [](Json config) { return encodeToYaml(std::move(config)); };
        m_toasts = std::make_unique<MessageQueue>();
        // The services are given no toast queue, so this one has to be app-wide for the script
        // error raised inside the preview road to land in it.
        m_toasts->setAppWide(true);
        m_scene = std::make_unique<PageScene>();
        ASSERT_TRUE(m_scene->load(pageUnderLayer("import QtQuick", "Item { anchors.fill: parent }"),
            u"qrc:/test/Preview.qml"_s, { 800, 600 }));

        QDir().mkpath(path(u"profiles"_s));
        // The pipeline needs both halves: the file, encrypted with the key of the pipeline
        // fixture, and the entry put into the container below. Both carry the same id.
        writeFileAtomically(profilePath(kProfileId), DataCodec::encodeWithKey(QByteArray(kProfileYaml), m_key));
        Profile profile;
        profile.id = kProfileId;
        profile.label = u"Office"_s;
        m_container->putProfileEntry(profile);
    }
    void TearDown() override
    {
        // The scene goes first, so no item is left that could still use the queue, the services or
        // the objects the base teardown takes away.
        m_scene.reset();
        m_toasts.reset();
        PipelineTest::TearDown();
    }

    void setMode(OverwriteType type, std::optional<qint64> scriptId = std::nullopt)
    {
        // The update starts from a copy of the current profile, so the label and the other fields
        // stay. Called without a script id, it also clears one set earlier.
        m_container->updateProfile(kProfileId, [&](const Profile& p) {
            Profile next = p;
            next.overwriteType = type;
            next.scriptId = scriptId;
            return next;
        });
    }
    void addScript(const char* text)
    {
        // Called a second time, this replaces the file under the same id and puts the entry again.
        // The script test swaps its working script for a failing one this way.
        writeFileAtomically(path(u"scripts/"_s + QString::number(kScriptId) + u".js"_s), QByteArray(text));
        m_container->putScript(Script { kScriptId, u"s"_s, DateTime::now() });
    }
    static std::vector<std::string> rulesOf(const YAML::Node& config)
    {
        // Keeps the order of the configuration, which the script test needs when it looks at the
        // first rule. A configuration without rules gives an empty vector, not an error.
        std::vector<std::string> result;
        for (const auto& rule : config["rules"])
            result.push_back(rule.as<std::string>());
        return result;
    }
    // Opens the preview and answers the editor shown, or none.
    QQuickItem* openPreview(qint64 id)
    {
        // The count is taken before the road starts, so the wait ends on a newly opened overlay
        // and not on one that was already there. After 15 seconds without one the answer is null,
        // which callers must check before reading properties.
        const int before = m_scene->overlays->count();
        m_showing.emplace(showProfilePreview(m_services, id, m_scene->overlays));
        if (!QTest::qWaitFor([&] { return m_scene->overlays->count() > before; }, 15000))
            return nullptr;
        return m_scene->overlays->top()->content();
    }
    // Belongs between the last change to rules, mode or script and openPreview; otherwise the
    // preview could be built from values that are still on their way through the watched queries.
    void settleDatabase() { ASSERT_TRUE(waitForWatchedRuns(m_db->database())); }
    // The bytes as they lie on disk, still encrypted, so a rewrite of the file shows up without
    // decoding it. A file that cannot be opened gives an empty array.
    QByteArray storedFile() const
    {
        QFile file(profilePath(kProfileId));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    AppController m_controller;
    ProfilesPageServices m_services;
    std::unique_ptr<MessageQueue> m_toasts;
    std::unique_ptr<PageScene> m_scene;
    // Keeps the running preview beyond the call that started it, and lets a test ask whether it
    // has ended. Starting another preview replaces it.
    std::optional<QCoro::Task<>> m_showing;
};

} // namespace

TEST_F(ProfilePreview, StandardModeShowsTheProfilesRulesAndThePortInEffect)
{
    // Three rules with three fates: 11 belongs to the profile and is added, 21 is global and kept,
    // 22 is global but disabled for this profile and must be missing.
    m_container->putProfileRule(kProfileId, Rule { 11, u"DOMAIN,added.test,DIRECT"_s, std::nullopt });
    m_container->putGlobalRule(Rule { 21, u"DOMAIN,kept.test,REJECT"_s, std::nullopt });
    m_container->putGlobalRule(Rule { 22, u"DOMAIN,switched-off.test,REJECT"_s, std::nullopt });
    m_container->setRuleDisabled(kProfileId, 22, true);
    // The stored settings say 7890; the port override of this session says otherwise.
    ClashConfig patch = m_container->patchClashConfigProvider.value();
    patch.mixedPort = 7890;
    m_container->patchClashConfigProvider.set(patch);
    // The profile's own file says 7890 too, so 17890 in the preview can come from nowhere but this
    // override.
    m_container->sessionMixedPortProvider.set(17890);
    const QByteArray fileBefore = storedFile();

    settleDatabase(); // the rule writes reach the watched queries
    QQuickItem* editor = openPreview(kProfileId);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->property("title").toString(), u"Office"_s);
    EXPECT_TRUE(editor->property("readOnly").toBool());
    EXPECT_FALSE(editor->property("titleEditable").toBool());
    EXPECT_EQ(editor->property("languages").toStringList(), QStringList { u"yaml"_s });
    // The text is parsed again instead of compared as a string, so key order and quoting in the
    // YAML do not matter.
    const YAML::Node shown = YAML::Load(editor->property("content").toString().toStdString());
    EXPECT_EQ(shown["mixed-port"].as<int>(), 17890);
    const std::vector<std::string> rules = rulesOf(shown);
    const auto has = [&](const char* rule) { return std::find(rules.begin(), rules.end(), rule) != rules.end(); };
    EXPECT_TRUE(has("DOMAIN,added.test,DIRECT"));
    EXPECT_TRUE(has("DOMAIN,kept.test,REJECT"));
    EXPECT_FALSE(has("DOMAIN,switched-off.test,REJECT"));
    EXPECT_TRUE(has("DOMAIN-SUFFIX,example.com,Proxy"));

    // Leaving it stores nothing: not the profile, not a configuration for the core.
    m_scene->overlays->top()->close();
    // Closing takes a while to empty the stack; the files are looked at once the overlay is gone,
    // so a write made on leaving would be noticed.
    VT_WAIT_FOR(m_scene->overlays->count() == 0);
    EXPECT_EQ(storedFile(), fileBefore);
    EXPECT_FALSE(QFileInfo::exists(path(u"config.yaml"_s)));
}

TEST_F(ProfilePreview, ScriptModeShowsTheConfigurationAfterTheScript)
{
    // The script puts its own rule in front and spreads the old ones behind it, so the first rule
    // of the preview tells whether the script ran.
    addScript("const main = (config) => ({ ...config, rules: ['DOMAIN,script.test,DIRECT', ...config.rules] });");
    // Standard mode would add this rule, as the test above shows with rule 11. Its absence below
    // proves that script mode leaves the profile's added rules out.
    m_container->putProfileRule(kProfileId, Rule { 12, u"DOMAIN,standard-only.test,DIRECT"_s, std::nullopt });
    setMode(OverwriteType::script, kScriptId);
    settleDatabase();
    QQuickItem* editor = openPreview(kProfileId);
    ASSERT_TRUE(editor);
    const std::vector<std::string> rules = rulesOf(YAML::Load(editor->property("content").toString().toStdString()));
    // Has to be fatal: front() on an empty vector is undefined.
    ASSERT_FALSE(rules.empty());
    EXPECT_EQ(rules.front(), "DOMAIN,script.test,DIRECT");
    EXPECT_EQ(std::find(rules.begin(), rules.end(), "DOMAIN,standard-only.test,DIRECT"), rules.end());
    m_scene->overlays->top()->close();
    VT_WAIT_FOR(m_scene->overlays->count() == 0);

    // A script that fails: its error as a toast, then the preview of an empty map.
    addScript("function main() { throw new Error('broken override'); }");
    settleDatabase();
    editor = openPreview(kProfileId);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(m_toasts->hasMessage());
    EXPECT_TRUE(YAML::Load(editor->property("content").toString().toStdString()).size() == 0);
    m_scene->overlays->top()->close();
    VT_WAIT_FOR(m_scene->overlays->count() == 0);

    // An id without a profile opens nothing.
    m_showing.emplace(showProfilePreview(m_services, 999, m_scene->overlays));
    // Waits for either outcome, so an overlay opened by mistake is reported at once by the count
    // below and not as a timeout.
    VT_WAIT_FOR(m_showing->isReady() || m_scene->overlays->count() > 0);
    EXPECT_EQ(m_scene->overlays->count(), 0);
}

// As in the app, whose engine has its window's incubation controller: the
// editor is made a slice at a time between frames, and shown once made.
TEST_F(ProfilePreview, TheEditorIsMadeBetweenFramesAndShownOnceMade)
{
    // No window drives this controller. Objects made asynchronously get no further until the loop
    // below calls incubateFor, which puts the moment of completion in the test's hands.
    QQmlIncubationController frames;
    m_scene->engine.setIncubationController(&frames);
    m_showing.emplace(showProfilePreview(m_services, kProfileId, m_scene->overlays));
    // The configuration is built in the core's process before the editor is begun, hence the long
    // limit.
    VT_WAIT_FOR_MS(frames.incubatingObjectCount() > 0, 15000);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_scene->overlays->count(), 0) << "nothing shown while it is being made";
    int slices = 0;
    // The bound keeps the test from hanging when the editor is never finished; the count asserted
    // after the loop then fails.
    while (m_scene->overlays->count() == 0 && slices < 100000) {
        // One millisecond of creation, then the event loop, so that the waiting road can go on as
        // soon as the editor is complete.
        frames.incubateFor(1);
        QCoreApplication::processEvents();
        ++slices;
    }
    // More than one slice means the editor was not made in one go.
    EXPECT_GT(slices, 1);
    ASSERT_EQ(m_scene->overlays->count(), 1);
    QQuickItem* editor = m_scene->overlays->top()->content();
    EXPECT_TRUE(editor->property("readOnly").toBool());
    const YAML::Node shown = YAML::Load(editor->property("content").toString().toStdString());
    EXPECT_EQ(shown["proxies"][0]["name"].as<std::string>(), "HK-01");
    m_scene->overlays->top()->close();
    VT_WAIT_FOR(m_scene->overlays->count() == 0);
    // The controller is a local while the engine lives until TearDown, so it is taken off the
    // engine before it goes out of scope.
    m_scene->engine.setIncubationController(nullptr);
}
