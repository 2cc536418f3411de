// The providers view against the stand-in core: update one (its progress
// flag, its refreshed entry, its error dialog), update all with one provider
// answering an error and one raising, side-load into the providers folder and
// a refused side-load that keeps the old file; then the view offscreen.
#include "../../core/CoreLinkFixture.h"
#include "ItemTree.h"
#include "PageHarness.h"
#include "WaitFor.h"

#include "components/ComponentsModule.h"
#include "components/OverlayStack.h"
#include "components/ItemsConfirmDialogModel.h"
#include "pages/main/proxies/ProvidersViewModel.h"
#include "profiles/ExternalProviders.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace vantorel::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Baseline age for the provider entries. An updateAt later than this proves that an update
// refreshed the entry, and one equal to it proves that the entry was left alone.
const DateTime kLongAgo = DateTime::fromQDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));

// The model under test reaches ExternalProviders only through the lambdas in m_services.
// ExternalProviders in turn reports through hooks that count or record, so a test starts a task on
// m_model and then checks the container, the files on disk and the recorded lists.
class ProvidersViewTest : public CoreLinkTest {
protected:
    void SetUp() override
    {
        CoreLinkTest::SetUp();
        m_folder = path(u"profiles/providers/1"_s);
        QDir().mkpath(m_folder);
        m_container = std::make_unique<ProviderContainer>(AppState {}, Config {}, std::nullopt);
        m_controller.attach(nullptr, *m_container);

        const QByteArray folder = m_folder.toUtf8();
        // With "gone" added below, this gives four proxy providers and one rule provider. The http
        // ones use the reserved .invalid domain, which never resolves, and "local" is the one file
        // provider. The folder goes unquoted into flow mappings, so a path with a comma or brace
        // would break the YAML.
        const QByteArray yaml
            = "mixed-port: 7890\n"
              "proxies:\n  - {name: a, type: ss, server: 127.0.0.1, port: 1, cipher: aes-128-gcm, password: x}\n"
              "proxy-groups:\n  - {name: G, type: select, proxies: [a]}\n"
              "proxy-providers:\n"
              "  sub: {type: http, url: 'http://sub.invalid/p', path: "
            + folder
            + "/sub.yaml}\n"
              "  broken: {type: http, url: 'http://sub.invalid/b', path: "
            + folder
            + "/broken.yaml}\n"
              "  local: {type: file, path: "
            + folder
            + "/local.yaml}\n"
              "rule-providers:\n"
              "  rules: {type: http, behavior: domain, url: 'http://sub.invalid/r', path: "
            + folder
            + "/rules.yaml}\n"
              "rules:\n  - MATCH,G\n";
        makeConnection(shortLimits());
        startAndInit();
        writeConfig(yaml);
        // The core must be running and the configuration written before this call. An empty string
        // means that the setup succeeded.
        ASSERT_EQ(waitForTask(service().setupConfig({})), QString());
        QList<ExternalProvider> providers = waitForTask(service().getExternalProviders());
        // A fatal failure here skips the test body, but TearDown still runs, with m_providers
        // still null.
        ASSERT_EQ(providers.size(), 4);
        // Rewinds the entries that the core has just loaded, as their fresh times could not be
        // told from those of a later update.
        for (ExternalProvider& provider : providers)
            provider.updateAt = kLongAgo;
        // A provider the core no longer knows: every request about it fails with a text.
        ExternalProvider gone;
        gone.name = u"gone"_s;
        gone.type = u"Proxy"_s;
        gone.vehicleType = u"HTTP"_s;
        gone.path = m_folder + u"/gone.yaml"_s;
        gone.updateAt = kLongAgo;
        providers.append(gone);
        m_container->providersProvider.set(providers);

        ExternalProviders::Hooks hooks;
        // Counts the requests instead of reloading anything, so a test can tell how many
        // operations ended in a reload.
        hooks.scheduleUpdateGroups = [this] { ++m_reloads; };
        // Each call is recorded, but the real dialog opens only when a test sets m_showDialogs, as
        // the view test does once it has a scene with an overlay stack.
        hooks.showUpdatingMessages = [this](QList<UpdatingMessage> messages) {
            m_dialogs.append(messages);
            if (m_showDialogs)
                showUpdatingMessages(messages);
        };
        hooks.homeFolder = [this] { return home(); };
        m_providers = std::make_unique<ExternalProviders>(*m_container, service(), hooks);

        // The lambdas below look up m_providers when they are called, not when they are stored, so
        // no task may be started once TearDown has reset it.
        m_services.controller = &m_controller;
        m_services.updateAllProviders = [this] { return m_providers->updateAllProviders(); };
        m_services.syncProvider = [this](ExternalProvider p) { return m_providers->syncProviderItem(p); };
        m_services.sideLoadProvider
            = [this](ExternalProvider p, QByteArray bytes) { return m_providers->sideLoadProviderItem(p, bytes); };
        m_services.showToast = [this](QString text) { m_toasts.append(text); };
        m_services.showErrorDialog = [this](QString text) { m_errors.append(text); };
        // Attached last, when each service used here has been filled in.
        m_model.attach(m_services);
    }

    void TearDown() override
    {
        // The scene goes first, as its view uses services that call into m_providers. That object
        // was built on service(), so it goes before the base fixture is torn down.
        m_scene.reset();
        m_providers.reset();
        CoreLinkTest::TearDown();
    }

    // Returns a copy of the container's entry, so a test can keep it as a snapshot and compare it
    // after an operation. An unknown name marks the test as failed but does not stop it, and a
    // default entry comes back.
    ExternalProvider entry(const QString& name) const
    {
        for (const ExternalProvider& provider : m_container->providersProvider.value())
            if (provider.name == name)
                return provider;
        ADD_FAILURE() << "no provider " << name.toStdString();
        return {};
    }

    // Searches what the model hands to the view, not the container, so it also covers the model's
    // translation of an entry. Unlike entry(), it adds no failure for an unknown name and returns
    // an empty map.
    QVariantMap row(const QString& name) const
    {
        for (const QVariant& section : m_model.sections())
            for (const QVariant& provider : section.toMap().value(u"providers"_s).toList())
                if (provider.toMap().value(u"name"_s) == name)
                    return provider.toMap();
        return {};
    }

    bool updating(const QString& name) const
    {
        return m_container->isUpdatingProvider(ExternalProviders::providerItemKey(name)).value();
    }

    // Replaces existing content, and the data is flushed when the QFile is destroyed on return.
    // The folder must already exist. A failed open ends only this helper, not the calling test.
    void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // A file that cannot be opened reads as empty, so callers compare with content that is not
    // empty.
    QByteArray readFile(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QString m_folder;
    std::unique_ptr<ProviderContainer> m_container;
    AppController m_controller;
    std::unique_ptr<ExternalProviders> m_providers;
    ProvidersViewServices m_services;
    ProvidersViewModel m_model;
    int m_reloads = 0;
    bool m_showDialogs = false;
    // One outer element for each dialog request, holding that dialog's messages.
    QList<QList<UpdatingMessage>> m_dialogs;
    QStringList m_toasts;
    QStringList m_errors;
    std::unique_ptr<PageScene> m_scene;
};

TEST_F(ProvidersViewTest, SectionsSplitByTypeWithSyncOnlyForHttpProviders)
{
    const QVariantList sections = m_model.sections();
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].toMap().value(u"title"_s).toString(), u"Proxy providers"_s);
    EXPECT_EQ(sections[1].toMap().value(u"title"_s).toString(), u"Rule providers"_s);
    // The four are sub, broken, local and gone; "rules" falls into the other section.
    EXPECT_EQ(sections[0].toMap().value(u"providers"_s).toList().size(), 4);
    EXPECT_TRUE(row(u"sub"_s).value(u"canSync"_s).toBool());
    EXPECT_FALSE(row(u"local"_s).value(u"canSync"_s).toBool());

    // Only rule providers: the proxy section goes.
    m_container->providersProvider.set({ entry(u"rules"_s) });
    ASSERT_EQ(m_model.sections().size(), 1);
    EXPECT_EQ(m_model.sections()[0].toMap().value(u"key"_s).toString(), u"ruleProviders"_s);
}

TEST_F(ProvidersViewTest, InfoLineShowsTheCountOnlyWhenThereAreEntries)
{
    const QDateTime now = QDateTime::currentDateTime();
    ExternalProvider provider;
    // Three times 3600 seconds before the same "now" that is passed to infoText, so the text does
    // not depend on how long the test takes.
    provider.updateAt = DateTime::fromQDateTime(now.addSecs(-3 * 3600));
    EXPECT_EQ(ProvidersViewModel::infoText(provider, now), u"3 hours ago"_s);
    provider.count = 12;
    EXPECT_EQ(ProvidersViewModel::infoText(provider, now), u"3 hours ago  ·  12 entries"_s);
    // Never updated: the start of the epoch or earlier shows no line.
    provider.updateAt = DateTime::fromQDateTime(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    EXPECT_EQ(ProvidersViewModel::infoText(provider, now), QString());
}

TEST_F(ProvidersViewTest, UpdateOneShowsProgressThenTheCoresNewStateOrItsError)
{
    // Delays the core's answer, so that the two checks straight after syncTask run while the
    // update is still under way.
    setBehaviour("slow updateExternalProvider 300\n");
    // The task starts working before it is waited for: the flag is expected to be set as soon as
    // this call returns.
    auto running = m_model.syncTask(u"sub"_s);
    EXPECT_TRUE(updating(u"sub"_s));
    EXPECT_TRUE(row(u"sub"_s).value(u"updating"_s).toBool());
    waitForTask(std::move(running));
    EXPECT_FALSE(updating(u"sub"_s));
    EXPECT_FALSE(row(u"sub"_s).value(u"updating"_s).toBool());
    EXPECT_GT(entry(u"sub"_s).updateAt.toQDateTime(), kLongAgo.toQDateTime());
    EXPECT_TRUE(m_errors.isEmpty());
    EXPECT_EQ(m_reloads, 1);

    // The core's error text goes to the dialog; the entry stays as it was.
    const ExternalProvider before = entry(u"gone"_s);
    waitForTask(m_model.syncTask(u"gone"_s));
    EXPECT_EQ(m_errors, QStringList { u"provider not found"_s });
    EXPECT_EQ(entry(u"gone"_s), before);
    EXPECT_FALSE(updating(u"gone"_s));
    // The failed update asks for a reload too, which takes the count from 1 to 2.
    EXPECT_EQ(m_reloads, 2);

    // A provider not fetched from a URL is not updated one by one.
    waitForTask(m_model.syncTask(u"local"_s));
    EXPECT_EQ(m_reloads, 2);
}

// One provider answers an error, one raises while its new state is read: the
// groups are still reloaded and the dialog lists both, and the others are updated.
TEST_F(ProvidersViewTest, UpdateAllReportsAnErrorAndARaisedFailureAndUpdatesTheRest)
{
    // Spoils only the reading of the new state of "broken", while "gone" fails with the core's own
    // error text, so both kinds of failure meet in one run.
    setBehaviour("garbage getExternalProvider broken\n");
    waitForTask(m_model.updateAllTask());
    EXPECT_EQ(m_reloads, 1);
    ASSERT_EQ(m_dialogs.size(), 1);
    QStringList failed;
    for (const UpdatingMessage& message : m_dialogs[0])
        failed.append(message.label);
    // Sorted because the order in which the failures are reported is not part of the check.
    failed.sort();
    EXPECT_EQ(failed, (QStringList { u"broken"_s, u"gone"_s }));
    for (const UpdatingMessage& message : m_dialogs[0]) {
        if (message.label == u"gone"_s)
            EXPECT_EQ(message.message, u"provider not found"_s);
        else
            EXPECT_FALSE(message.message.isEmpty());
    }
    for (const QString& name : { u"sub"_s, u"local"_s, u"rules"_s })
        EXPECT_GT(entry(name).updateAt.toQDateTime(), kLongAgo.toQDateTime()) << name.toStdString();
    // The update of "broken" failed while its state was being read, so its old entry must stay in
    // the container.
    EXPECT_EQ(entry(u"broken"_s).updateAt, kLongAgo);
    // The failed providers are included: a flag left set would keep their rows showing progress.
    for (const QString& name : { u"sub"_s, u"broken"_s, u"gone"_s, u"local"_s, u"rules"_s })
        EXPECT_FALSE(updating(name)) << name.toStdString();
    EXPECT_TRUE(m_toasts.isEmpty());

    // No providers: no dialog, and the groups are reloaded all the same.
    m_container->providersProvider.set({});
    waitForTask(m_model.updateAllTask());
    EXPECT_EQ(m_reloads, 2);
    EXPECT_EQ(m_dialogs.size(), 1);
}

TEST_F(ProvidersViewTest, SideLoadWritesTheFileAndShowsTheCoresCount)
{
    const QString picked = path(u"Downloads/two.yaml"_s);
    QDir().mkpath(QFileInfo(picked).absolutePath());
    // Two proxies, which is where the count of 2 and the "2 entries" text below come from.
    const QByteArray content = "proxies:\n  - {name: x, type: ss}\n  - {name: y, type: ss}\n";
    writeFile(picked, content);
    waitForTask(m_model.sideLoadFileTask(u"local"_s, QUrl::fromLocalFile(picked)));
    EXPECT_TRUE(m_toasts.isEmpty()) << m_toasts.join(u'\n').toStdString();
    EXPECT_EQ(readFile(m_folder + u"/local.yaml"_s), content);
    EXPECT_EQ(entry(u"local"_s).count, 2);
    // Only the end is compared, as the part before it depends on the time of the update.
    EXPECT_TRUE(row(u"local"_s).value(u"infoText"_s).toString().endsWith(u"  ·  2 entries"_s));
    EXPECT_EQ(m_reloads, 1);
}

struct RefusedSideLoad {
    const char* what;
    // Also the base name of the provider's file: "sub" stands for sub.yaml in the providers
    // folder.
    const char* provider;
    QByteArray content;
    // A part of the expected toast, not its whole text.
    const char* error;
};

TEST_F(ProvidersViewTest, RefusedSideLoadKeepsTheOldFile)
{
    // The byte 0xFF never occurs in valid UTF-8, so the last case cannot be decoded whatever
    // surrounds it.
    const RefusedSideLoad cases[] = {
        { "content the core rejects", "sub", "just text\n", "invalid provider content" },
        { "provider the core does not know", "gone", "proxies: []\n", "provider not found" },
        { "bytes that are not UTF-8", "sub", QByteArray("proxies: [\xff]\n"), "UTF-8" },
    };
    // Expected running total. Each refused side-load still asks for one reload, so the count goes
    // 1, 2, 3 over the cases.
    int reloads = 0;
    for (const RefusedSideLoad& refused : cases) {
        SCOPED_TRACE(refused.what);
        m_toasts.clear();
        const QString name = QString::fromLatin1(refused.provider);
        const QString target = m_folder + u'/' + name + u".yaml"_s;
        // Gives the target known content, also for "gone", which has no file until now. Without
        // it, an untouched file could not be told from a rewritten one.
        writeFile(target, "old content\n");
        const QString picked = path(u"picked.yaml"_s);
        writeFile(picked, refused.content);
        const ExternalProvider before = entry(name);
        waitForTask(m_model.sideLoadFileTask(name, QUrl::fromLocalFile(picked)));
        ASSERT_EQ(m_toasts.size(), 1);
        EXPECT_TRUE(m_toasts[0].contains(QString::fromLatin1(refused.error))) << m_toasts[0].toStdString();
        EXPECT_EQ(readFile(target), QByteArray("old content\n"));
        EXPECT_EQ(entry(name), before);
        EXPECT_EQ(m_reloads, ++reloads);
    }

    // A picked file that cannot be read: its error as a toast, the core not asked.
    m_toasts.clear();
    waitForTask(m_model.sideLoadFileTask(u"sub"_s, QUrl::fromLocalFile(path(u"missing.yaml"_s))));
    ASSERT_EQ(m_toasts.size(), 1);
    EXPECT_TRUE(m_toasts[0].contains(u"missing.yaml"_s));
    // The total stays at 3: a file that fails to open ends the side-load before any reload is
    // requested.
    EXPECT_EQ(m_reloads, reloads);
}

// The view offscreen: rows and chips as the state says, the sync chip's
// progress, and update all ending in the failure dialog.
TEST_F(ProvidersViewTest, ViewShowsRowsAndTheFailureDialogOfUpdateAll)
{
    // Lets the hook open the real dialog, which the end of this test inspects and confirms.
    m_showDialogs = true;
    m_scene = std::make_unique<PageScene>();
    // Installed on the engine before the page is loaded, so the services are there when the view
    // is created.
    installProvidersViewServices(m_scene->engine, m_services);
    ASSERT_TRUE(m_scene->load(pageUnderLayer("import QtQuick\nimport Vantorel.Pages.Main",
                                  R"(ProvidersView { objectName: "view"; width: 400; height: 720 })"),
        u"qrc:/test/ProvidersHost.qml"_s, QSizeF(720, 720)));
    OverlayStack* stack = m_scene->overlays;
    ASSERT_TRUE(stack);

    const auto find = [this](const QString& name) { return m_scene->find(name); };
    QQuickItem* local = find(u"provider-local"_s);
    QQuickItem* sub = find(u"provider-sub"_s);
    ASSERT_TRUE(local && sub);
    EXPECT_FALSE(findItem(local, u"syncChip"_s)->isVisible());
    EXPECT_TRUE(findItem(local, u"uploadChip"_s)->isVisible());
    EXPECT_TRUE(findItem(sub, u"syncChip"_s)->isVisible());
    EXPECT_FALSE(find(u"section-ruleProviders"_s) == nullptr);

    // While an update runs the chip gives way to the progress indicator.
    m_container->isUpdatingProvider(ExternalProviders::providerItemKey(u"sub"_s)).set(true);
    // Looked up again, so the check does not rely on the row item surviving the change of state.
    sub = find(u"provider-sub"_s);
    EXPECT_FALSE(findItem(sub, u"syncChip"_s)->isVisible());
    EXPECT_TRUE(findItem(sub, u"syncProgress"_s)->isVisible());
    m_container->isUpdatingProvider(ExternalProviders::providerItemKey(u"sub"_s)).set(false);

    setBehaviour("garbage getExternalProvider broken\n");
    m_scene->click(find(u"updateAll"_s));
    // The click only starts the update, so the test waits for the dialog to reach the top of the
    // stack.
    VT_WAIT_FOR(stack->top() != nullptr);
    auto* dialog = qobject_cast<ItemsConfirmDialogModel*>(stack->top()->model());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), u"tip"_s);
    // One item each for "broken" and "gone".
    EXPECT_EQ(dialog->items().size(), 2);
    EXPECT_EQ(m_reloads, 1);
    QQuickItem* content = stack->top()->content();
    VT_WAIT_FOR(findItem(content, u"failureRow"_s) != nullptr);
    const QString shown = findItem(content, u"failureRow"_s)->property("title").toString();
    // findItem returns a single row and the order of the failures is not fixed, so either name is
    // accepted.
    EXPECT_TRUE(shown == u"broken"_s || shown == u"gone"_s) << shown.toStdString();
    QMetaObject::invokeMethod(dialog, "confirm");
    VT_WAIT_FOR(stack->top() == nullptr);
}

} // namespace
} // namespace vantorel::test
