#pragma once

// What the profiles page tests stand on: a real database file behind the
// providers, the profile operations over them with real encrypted files, the
// core's verdict from a stand-in, a subscription server, and the profiles
// page shown offscreen under an app-wide overlay layer.

#include "AwaitTask.h"
#include "ManualClock.h"
#include "PageHarness.h"
#include "ProfilesFixture.h"
#include "TempHome.h"
#include "WaitFor.h"

#include "components/MessageDialogModel.h"
#include "components/MessageQueue.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "pages/profiles/EditProfileModel.h"
#include "pages/profiles/ProfileOverrideModel.h"
#include "pages/profiles/ProfilesPageServices.h"
#include "pages/profiles/ProfilesViewModel.h"
#include "profiles/ProfileAutoUpdater.h"
#include "profiles/ProfileList.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>

#include <memory>

namespace vantorel::test {

class ProfilesPageFixture : public TempHome {
protected:
    void SetUp() override;
    void TearDown() override;

    // The page in the scene; its view model.
    void showPage(QSizeF size = { 800, 700 });
    QQuickItem* find(const QString& name) const { return m_scene->find(name); }
    QQuickItem* card(qint64 id) const { return find(QStringLiteral("profileCard_") + QString::number(id)); }
    ProfilesViewModel* page() const;

    // A stored profile (row and file) with the list following the database.
    Profile seedProfile(const QString& label, const QString& url, const QByteArray& content);
    // Serves a configuration the stand-in accepts at the path; its URL.
    QString serve(const QByteArray& path, const QByteArray& body = sampleConfiguration());

    // Until the list shows what the table holds, in its order (the watched
    // query may still be on its way).
    void settle();
    // The window as a file under <build>/screenshots/.
    void screenshot(const QString& name);
    QList<Profile> listed() const { return m_container->profilesProvider.value(); }
    QList<Profile> stored();
    QString storedText(qint64 id);

    // The top overlay's model when it is a message dialog.
    MessageDialogModel* messageDialog() const;
    OverlayStack* overlays() const { return m_scene->overlays; }
    void clickName(const QString& name) { m_scene->click(find(name)); }
    // An item in the top overlay.
    QQuickItem* inTop(const QString& name) const;
    // A shown item of the top overlay whose text is the text.
    QQuickItem* textInTop(const QString& text) const;
    // Opens the card's menu and taps the entries of the path by their labels.
    void chooseFromMenu(qint64 id, const QStringList& labels);
    // The edit form or the override page of the profile, opened from its card.
    EditProfileModel* openForm(qint64 id);
    ProfileOverrideModel* openOverride(qint64 id);

    std::unique_ptr<AppPaths> m_paths;
    MemorySecureStore m_secure;
    std::unique_ptr<DataCodec> m_codec;
    FakeProfileCore m_core;
    std::unique_ptr<db::AppDatabase> m_database;
    std::unique_ptr<ProviderContainer> m_container;
    AppController m_controller;
    std::unique_ptr<ProfileFiles> m_files;
    std::unique_ptr<StateProfilesHost> m_host;
    std::unique_ptr<ProfileOperations> m_operations;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<SubscriptionDownloader> m_downloader;
    std::unique_ptr<ProfileFetcher> m_fetcher;
    std::unique_ptr<ProfileAutoUpdater> m_updater;
    std::unique_ptr<standin::SubscriptionServer> m_server;
    ProfilesPageServices m_services;
    QStringList m_copied;
    int m_applies = 0;
    // The apply a closed edit form asks for.
    int m_scheduledApplies = 0;
    std::unique_ptr<MessageQueue> m_toasts;
    // The pages' fixed delays wait on it; it outlives the scene.
    ManualClock m_clock;
    std::unique_ptr<PageScene> m_scene;
};

} // namespace vantorel::test
