// The external resources page offscreen: four blocks with their file lines,
// the address editor (reset, "Invalid url", nothing stored for the same
// address) and Sync: done, refused by the core, or never answered.
#include "SettingsPageFixture.h"

#include "components/MessageDialogModel.h"
#include "components/OverlayRoute.h"
#include "components/TextInputDialogModel.h"
#include "pages/settings/ExternalResourcesModel.h"
#include "pages/settings/SettingsPageServices.h"

#include <QCoroTimer>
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
        services.updateGeoData = [this](UpdateGeoDataParams params) -> QCoro::Task<std::optional<QString>> {
            asked.append(params);
            const std::optional<QString> reply = answer;
            if (reply && reply->isEmpty())
                writeFile(params.geoName, 3 * 1024 * 1024);
            co_return reply;
        };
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
        QTest::qWait(50);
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
        QTest::qWait(30);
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
    std::optional<QString> answer = QString();
    QList<UpdateGeoDataParams> asked;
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
    QTest::qWait(50);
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
    QTest::qWait(100);
    EXPECT_FALSE(topModel<MessageDialogModel>());
    EXPECT_EQ(state->savedConfig(), before);

    clickIn(u"ASN"_s, u"editButton"_s);
    VT_WAIT_FOR(topModel<TextInputDialogModel>() != nullptr);
    topModel<TextInputDialogModel>()->edit(u"ftp://files.example/asn.mmdb"_s);
    topModel<TextInputDialogModel>()->submit();
    VT_WAIT_FOR(textIn(u"ASN"_s, u"address"_s) == u"ftp://files.example/asn.mmdb"_s);
    EXPECT_EQ(state->savedConfig().patchClashConfig.geoXUrl.asn, u"ftp://files.example/asn.mmdb"_s);
}

TEST_F(ResourcesPage, SyncDoneRefusedAndUnanswered)
{
    writeFile(u"GEOSITE.dat"_s, 100);
    {
        QFile aged(path(u"GEOSITE.dat"_s));
        ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
        ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    }
    openPage();
    EXPECT_EQ(textIn(u"GEOSITE"_s, u"fileLine"_s), u"100B  ·  3 days ago"_s);

    // Done: the core was asked for the label and the file; the line is read again.
    clickIn(u"GEOSITE"_s, u"syncButton"_s);
    VT_WAIT_FOR(textIn(u"GEOSITE"_s, u"fileLine"_s) == u"3MB  ·  Just now"_s);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front(), (UpdateGeoDataParams { u"GEOSITE"_s, u"GEOSITE.dat"_s }));
    EXPECT_FALSE(topModel<MessageDialogModel>());

    // Refused: the core's text in the tip dialog, and Sync is back.
    answer = u"download failed: 404"_s;
    clickIn(u"ASN"_s, u"syncButton"_s);
    VT_WAIT_FOR(topModel<MessageDialogModel>() != nullptr);
    EXPECT_EQ(takeMessage(), u"tip: download failed: 404"_s);
    EXPECT_TRUE(inBlock(u"ASN"_s, u"syncButton"_s)->isVisible());
    EXPECT_FALSE(inBlock(u"ASN"_s, u"syncProgress"_s)->isVisible());

    // No answer is not a success: the user is told so.
    answer.reset();
    clickIn(u"MMDB"_s, u"syncButton"_s);
    VT_WAIT_FOR(topModel<MessageDialogModel>() != nullptr);
    EXPECT_EQ(takeMessage(), u"tip: The core did not answer, so the file may not have been downloaded. Try again once the core is running."_s);
    EXPECT_EQ(textIn(u"MMDB"_s, u"fileLine"_s), QString());
}

TEST_F(ResourcesPage, TheProgressStandsInForSyncWhileTheCoreWorks)
{
    bool release = false;
    services.updateGeoData = [&release](UpdateGeoDataParams) -> QCoro::Task<std::optional<QString>> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        while (!release)
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        co_return QString();
    };
    openPage();
    clickIn(u"GEOIP"_s, u"syncButton"_s);
    VT_WAIT_FOR(inBlock(u"GEOIP"_s, u"syncProgress"_s)->isVisible());
    EXPECT_FALSE(inBlock(u"GEOIP"_s, u"syncButton"_s)->isVisible());
    EXPECT_TRUE(inBlock(u"GEOIP"_s, u"editButton"_s)->isVisible());
    EXPECT_TRUE(inBlock(u"GEOSITE"_s, u"syncButton"_s)->isVisible()) << "each block on its own";
    release = true;
    VT_WAIT_FOR(inBlock(u"GEOIP"_s, u"syncButton"_s)->isVisible());
}

} // namespace
