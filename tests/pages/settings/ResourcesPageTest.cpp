// The external resources page offscreen: four blocks with their file lines,
// the address editor (reset, "Invalid url", nothing stored for the same
// address) and Sync through a real core link to the stand-in core as a child
// process: done, refused, or never answered.
#include "AwaitTask.h"
#include "SettingsPageFixture.h"

#include "common/DebugLogFile.h"
#include "core/CoreConnection.h"
#include "core/CoreService.h"

#include "components/MessageDialogModel.h"
#include "components/OverlayRoute.h"
#include "components/TextInputDialogModel.h"
#include "pages/settings/ExternalResourcesModel.h"
#include "pages/settings/SettingsPageServices.h"

#include <QFile>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class ResourcesPage : public SettingsPage {
protected:
    void SetUp() override
    {
        SettingsPage::SetUp();
        services.homeDir = home();
    }
    void writeFile(const QString& name, qint64 size)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    void openPage()
    {
        scene = std::make_unique<PageScene>();
        installSettingsPageController(scene->engine, &state->controller);
        installSettingsPageServices(scene->engine, services);
        ASSERT_TRUE(scene->load(pageUnderLayer("import QtQuick\nimport Vantorel.Pages.Settings",
                                    "ExternalResourcesPage { anchors.fill: parent }"),
            u"qrc:/test/ResourcesPage.qml"_s, QSizeF(720, 720)));
        stack = scene->overlays;
        ASSERT_TRUE(waitUntilSettled(scene->root.get()));
    }
    QQuickItem* inBlock(const QString& label, const QString& name) const
    {
        return findItem(scene->find(u"resource_"_s + label), name);
    }
    QString textIn(const QString& label, const QString& name) const
    {
        QQuickItem* found = inBlock(label, name);
        return found ? found->property("text").toString() : QString();
    }
    void clickIn(const QString& label, const QString& name)
    {
        QQuickItem* target = inBlock(label, name);
        ASSERT_TRUE(target) << name.toStdString();
        scrollIntoView(target);
        ASSERT_TRUE(waitUntilSettled(target)) << name.toStdString();
        scene->click(target);
    }
    // The message dialog's text, then it is closed; empty without one.
    QString takeMessage()
    {
        MessageDialogModel* message = topModel<MessageDialogModel>();
        if (!message)
            return QString();
        const QString text = message->title() + u": "_s + message->message();
        message->confirm();
        EXPECT_TRUE(QTest::qWaitFor([this] { return topModel<MessageDialogModel>() == nullptr; }, 5000));
        return text;
    }

    SettingsPageServices services;
};

TEST_F(ResourcesPage, BlocksShowTheFileLineAndTheAddressAndEditChecksIt)
{
    writeFile(u"GEOIP.dat"_s, 12 * 1024 * 1024 + 512 * 1024);
    // A stored address set without the mmdb key: its default shows.
    container->patchClashConfigProvider.update([](ClashConfig c) {
        Json json = c.geoXUrl.toJson();
        json.erase("mmdb");
        json["geoip"] = "https://mirror.example/geoip.dat";
        c.geoXUrl = GeoXUrl::fromJson(json);
        return c;
    });
    openPage();
    EXPECT_EQ(textIn(u"GEOIP"_s, u"fileLine"_s), u"12.5MB  ·  Just now"_s);
    EXPECT_EQ(textIn(u"GEOSITE"_s, u"fileLine"_s), QString()) << "no file: an empty line";
    EXPECT_GT(inBlock(u"GEOSITE"_s, u"fileLine"_s)->height(), 0) << "it keeps its height";
    EXPECT_EQ(textIn(u"GEOIP"_s, u"address"_s), u"https://mirror.example/geoip.dat"_s);
    EXPECT_EQ(textIn(u"MMDB"_s, u"address"_s), GeoXUrl {}.mmdb);
    saveScreenshot(scene->window, u"resources-page.png"_s);

    // The default address offers no Reset; an empty field does not submit.
    clickIn(u"MMDB"_s, u"editButton"_s);
    VT_WAIT_FOR(topModel<TextInputDialogModel>() != nullptr);
    EXPECT_FALSE(topModel<TextInputDialogModel>()->showReset());
    topModel<TextInputDialogModel>()->edit(QString());
    topModel<TextInputDialogModel>()->submit();
    ASSERT_TRUE(runQueuedCalls());
    ASSERT_TRUE(topModel<TextInputDialogModel>());
    // A capital scheme is no URL: "Invalid url" under the label, nothing stored.
    topModel<TextInputDialogModel>()->edit(u"HTTP://mirror.example/a.metadb"_s);
    topModel<TextInputDialogModel>()->submit();
    VT_WAIT_FOR(topModel<MessageDialogModel>() != nullptr);
    EXPECT_EQ(takeMessage(), u"MMDB: Invalid url"_s);
    EXPECT_EQ(patch().geoXUrl.mmdb, GeoXUrl {}.mmdb);

    // Reset gives the default back; the same address stores nothing new.
    clickIn(u"GEOIP"_s, u"editButton"_s);
    VT_WAIT_FOR(topModel<TextInputDialogModel>() != nullptr);
    EXPECT_TRUE(topModel<TextInputDialogModel>()->showReset());
    topModel<TextInputDialogModel>()->reset();
    VT_WAIT_FOR(patch().geoXUrl.geoip == GeoXUrl {}.geoip);
    const Config before = state->savedConfig();
    clickIn(u"GEOIP"_s, u"editButton"_s);
    VT_WAIT_FOR(topModel<TextInputDialogModel>() != nullptr);
    topModel<TextInputDialogModel>()->submit();
    // The page hears the answer through a queued call and acts on it at once.
    EXPECT_FALSE(topModel<TextInputDialogModel>());
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_FALSE(topModel<MessageDialogModel>());
    EXPECT_EQ(state->savedConfig(), before);

    clickIn(u"ASN"_s, u"editButton"_s);
    VT_WAIT_FOR(topModel<TextInputDialogModel>() != nullptr);
    topModel<TextInputDialogModel>()->edit(u"ftp://files.example/asn.mmdb"_s);
    topModel<TextInputDialogModel>()->submit();
    VT_WAIT_FOR(textIn(u"ASN"_s, u"address"_s) == u"ftp://files.example/asn.mmdb"_s);
    EXPECT_EQ(state->savedConfig().patchClashConfig.geoXUrl.asn, u"ftp://files.example/asn.mmdb"_s);
}

// Sync as the app wires it: the page's request goes through the core
// service to QlxCore, which writes the file in its home, or is told by its
// behaviour file to refuse or to stay silent.
class ResourcesSync : public ResourcesPage {
protected:
    void SetUp() override
    {
        ResourcesPage::SetUp();
        log = std::make_unique<DebugLogFile>([this] { return path(u"debug.log"_s); });
        CoreConnection::Options options;
        options.socketPath = path(u"core.sock"_s);
        options.executablePath = QStringLiteral(VANTOREL_BIN_DIR "/QlxCore");
        options.limits.connectionWait = std::chrono::milliseconds(3000);
        options.limits.launchWait = std::chrono::milliseconds(5000);
        options.debugLog = log.get();
        connection = std::make_unique<CoreConnection>(options);
        // The default time-out is minutes; the unanswered sync ends sooner here.
        core = std::make_unique<CoreService>(*connection,
            CoreService::Limits { { ActionMethod::updateGeoData, std::chrono::milliseconds(1500) } });
        ASSERT_EQ(waitForTask(core->startCore()), QString());
        ASSERT_TRUE(waitForTask(core->initClash({ home(), 13, QString(64, u'0') })));
        CoreService* service = core.get();
        services.updateGeoData = [service](UpdateGeoDataParams params) { return service->updateGeoData(std::move(params)); };
    }
    void TearDown() override
    {
        scene.reset();
        core.reset();
        if (connection)
            waitForTask(connection->shutdownCoreConnection());
        connection.reset();
        log.reset();
        ResourcesPage::TearDown();
    }
    // The stand-in reads it again before every request.
    void behave(const QByteArray& rules)
    {
        QFile file(path(u"qlxcore-behaviour"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rules);
    }
    QByteArray fileText(const QString& name)
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<DebugLogFile> log;
    std::unique_ptr<CoreConnection> connection;
    std::unique_ptr<CoreService> core;
};

TEST_F(ResourcesSync, DoneRefusedAndUnanswered)
{
    writeFile(u"GEOSITE.dat"_s, 100);
    {
        QFile aged(path(u"GEOSITE.dat"_s));
        ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
        ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    }
    writeFile(u"ASN.mmdb"_s, 2048);
    openPage();
    EXPECT_EQ(textIn(u"GEOSITE"_s, u"fileLine"_s), u"100B  ·  3 days ago"_s);

    // Done: the core rewrote the file it was named, for the label it was
    // given; the line is read again.
    clickIn(u"GEOSITE"_s, u"syncButton"_s);
    VT_WAIT_FOR(textIn(u"GEOSITE"_s, u"fileLine"_s).endsWith(u"  ·  Just now"_s));
    EXPECT_TRUE(fileText(u"GEOSITE.dat"_s).startsWith("stand-in GEOSITE data ")) << fileText(u"GEOSITE.dat"_s).left(60).toStdString();
    EXPECT_EQ(textIn(u"GEOSITE"_s, u"fileLine"_s), u"4KB  ·  Just now"_s);
    EXPECT_TRUE(inBlock(u"GEOSITE"_s, u"syncButton"_s)->isVisible());
    EXPECT_FALSE(topModel<MessageDialogModel>());

    // Refused: the core's text in the tip dialog, the file untouched, Sync back.
    behave("fail updateGeoData\n");
    clickIn(u"ASN"_s, u"syncButton"_s);
    VT_WAIT_FOR(topModel<MessageDialogModel>() != nullptr);
    EXPECT_EQ(takeMessage(), u"tip: stand-in told to fail updateGeoData"_s);
    EXPECT_EQ(fileText(u"ASN.mmdb"_s), QByteArray(2048, 'x'));
    EXPECT_EQ(textIn(u"ASN"_s, u"fileLine"_s), u"2KB  ·  Just now"_s);
    EXPECT_TRUE(inBlock(u"ASN"_s, u"syncButton"_s)->isVisible());
    EXPECT_FALSE(inBlock(u"ASN"_s, u"syncProgress"_s)->isVisible());

    // No answer is not a success: the user is told so once the wait ends.
    behave("silent updateGeoData\n");
    clickIn(u"MMDB"_s, u"syncButton"_s);
    VT_WAIT_FOR(inBlock(u"MMDB"_s, u"syncProgress"_s)->isVisible());
    VT_WAIT_FOR_MS(topModel<MessageDialogModel>() != nullptr, 8000);
    EXPECT_EQ(takeMessage(), u"tip: The core did not answer, so the file may not have been downloaded. Try again once the core is running."_s);
    EXPECT_EQ(textIn(u"MMDB"_s, u"fileLine"_s), QString());
    EXPECT_TRUE(inBlock(u"MMDB"_s, u"syncButton"_s)->isVisible());

    // The core answers again: the next sync of that block goes through.
    behave("");
    clickIn(u"MMDB"_s, u"syncButton"_s);
    VT_WAIT_FOR(textIn(u"MMDB"_s, u"fileLine"_s).endsWith(u"  ·  Just now"_s));
    EXPECT_TRUE(fileText(u"GEOIP.metadb"_s).startsWith("stand-in MMDB data "));
}

TEST_F(ResourcesSync, TheProgressStandsInForSyncWhileTheCoreWorks)
{
    behave("slow updateGeoData 1200\n");
    openPage();
    clickIn(u"GEOIP"_s, u"syncButton"_s);
    VT_WAIT_FOR(inBlock(u"GEOIP"_s, u"syncProgress"_s)->isVisible());
    EXPECT_FALSE(inBlock(u"GEOIP"_s, u"syncButton"_s)->isVisible());
    EXPECT_TRUE(inBlock(u"GEOIP"_s, u"editButton"_s)->isVisible());
    EXPECT_TRUE(inBlock(u"GEOSITE"_s, u"syncButton"_s)->isVisible()) << "each block on its own";
    VT_WAIT_FOR_MS(inBlock(u"GEOIP"_s, u"syncButton"_s)->isVisible(), 8000);
    EXPECT_FALSE(inBlock(u"GEOIP"_s, u"syncProgress"_s)->isVisible());
    EXPECT_TRUE(textIn(u"GEOIP"_s, u"fileLine"_s).endsWith(u"  ·  Just now"_s));
    EXPECT_FALSE(topModel<MessageDialogModel>());
}

} // namespace
