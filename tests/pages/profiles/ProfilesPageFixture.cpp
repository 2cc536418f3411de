/*
 * Builds the chain of real objects the profiles page works on, over a temporary home and a local
 * subscription server, and holds the steps the page tests share. SetUp makes each object from
 * earlier ones, from paths and codec over database and container to downloader, fetcher and
 * updater, then points m_services at them; TearDown starts with the scene and works back. Nothing
 * is shown until showPage, so profiles can be seeded before the page exists. The helpers that
 * reach for overlays or cards need showPage first, because both belong to the scene. They click as
 * a user would and wait for movements to end before the next step.
 */
#include "ProfilesPageFixture.h"

#include "components/ComponentsModule.h"
#include "components/PageClock.h"
#include "store/db/ProfilesDao.h"

#include <QNetworkAccessManager>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel::test {

void ProfilesPageFixture::SetUp()
{
    TempHome::SetUp();
    QDir().mkpath(path(u"tmp"_s));
    QDir().mkpath(path(u"Downloads"_s));
    m_paths = std::make_unique<AppPaths>(path(u"home"_s), path(u"tmp"_s), path(u"Downloads"_s));
    QDir().mkpath(m_paths->getHomeDirPath());
    // A fixed machine id and a store in memory keep the encryption independent of the computer the
    // tests run on.
    m_codec = std::make_unique<DataCodec>(&m_secure, [] { return u"test-machine-id"_s; });
    m_database = std::make_unique<db::AppDatabase>(*m_paths);
    m_container = std::make_unique<ProviderContainer>(makeStartupAppState(14, Brightness::light), Config {}, std::nullopt);
    // From here the providers follow the tables. seedProfile and settle rest on this when they
    // wait for a stored row to come back in the list.
    m_container->attachDatabase(*m_database);
    m_controller.attach(nullptr, *m_container);
    m_files = std::make_unique<ProfileFiles>(*m_paths, *m_codec, m_core);
    ProviderContainer& c = *m_container;
    // The host's second action stands in for applying the profile: it only counts, and a test can
    // read m_applies.
    m_host = std::make_unique<StateProfilesHost>(c.profilesProvider, c.currentProfileIdProvider, c.isUpdatingProvider,
        &m_database->profilesDao(), StateProfilesHost::Actions { [] {}, [this] { ++m_applies; } });
    m_operations = std::make_unique<ProfileOperations>(*m_host, *m_files);
    m_network = std::make_unique<QNetworkAccessManager>();
    SubscriptionLimits limits;
    // Short limits, so a download that stalls ends within seconds and does not hold up the test
    // run.
    limits.inactivity = 2s;
    limits.total = 10s;
    m_downloader = std::make_unique<SubscriptionDownloader>(*m_network, [] { return QString(); }, u"1.4.0"_s, limits);
    m_fetcher = std::make_unique<ProfileFetcher>(*m_downloader, *m_files);
    m_updater = std::make_unique<ProfileAutoUpdater>(*m_operations, *m_fetcher);
    m_server = std::make_unique<standin::SubscriptionServer>();
    ASSERT_TRUE(m_server->listen());

    m_services.controller = &m_controller;
    m_services.operations = m_operations.get();
    m_services.fetcher = m_fetcher.get();
    m_services.updater = m_updater.get();
    // Copied text is collected in a list, which leaves the system clipboard alone and lets a test
    // compare all that was copied.
    m_services.copyText = [this](QString text) { m_copied.append(text); };
    m_services.scheduleApplyProfile = [this] { ++m_scheduledApplies; };
    m_services.downloadsDir = path(u"Downloads"_s);
    m_toasts = std::make_unique<MessageQueue>();
    m_toasts->setAppWide(true);
}

// Each object goes before the ones it was built from: the updater before fetcher and operations,
// the downloader before its network manager, the host before the container. A new member needs its
// place in this order as well as in SetUp.
void ProfilesPageFixture::TearDown()
{
    m_scene.reset();
    // What the closed views queued (the apply after a form closes) runs while the fixture lives.
    EXPECT_TRUE(runQueuedCalls());
    m_toasts.reset();
    m_server.reset();
    m_updater.reset();
    m_fetcher.reset();
    m_downloader.reset();
    m_network.reset();
    m_operations.reset();
    m_host.reset();
    m_files.reset();
    m_container.reset();
    // Closing runs in the background and is waited for, so no database work is left when the
    // object and then the temporary home go. The check is there because gtest runs TearDown even
    // after a SetUp that failed early.
    if (m_database)
        m_database->close().waitForFinished();
    m_database.reset();
    TempHome::TearDown();
}

void ProfilesPageFixture::showPage(QSizeF size)
{
    m_scene = std::make_unique<PageScene>();
    // Services and clock go into the engine before the page is loaded, so they are in place when
    // its objects are created.
    installProfilesPageServices(m_scene->engine, m_services);
    installPageClock(m_scene->engine, m_clock);
    // The number of columns is worked out from this provider, not from the window, so both must be
    // given the same size.
    m_container->viewSizeProvider.set(ViewSize { size.width(), size.height() });
    ASSERT_TRUE(m_scene->load(pageUnderLayer("import QtQuick\nimport Vantorel.Pages.Profiles",
                                  "ProfilesPage { objectName: \"profilesPage\"; anchors.fill: parent }"),
        u"qrc:/test/Profiles.qml"_s, size));
    // Catches a page that loaded but came up without its view model, before a test uses the null
    // pointer.
    ASSERT_TRUE(page());
}

ProfilesViewModel* ProfilesPageFixture::page() const
{
    QQuickItem* root = find(u"profilesPage"_s);
    return root ? root->property("model").value<ProfilesViewModel*>() : nullptr;
}

Profile ProfilesPageFixture::seedProfile(const QString& label, const QString& url, const QByteArray& content)
{
    Profile profile = newProfile(label, url);
    // The content is saved before the row is put, so a profile that turns up in the list already
    // has its file.
    profile = waitForTask(m_files->saveProfileContent(profile, content));
    const Profile stored = m_operations->putProfile(profile);
    // Waits for the table and the list separately, since the list is filled by a watched query and
    // can lag behind the write. Rows are matched by id, because labels may be empty or equal.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Stored, and the list has it back from the watched table.
            const QList<Profile> rows = this->stored();
            const QList<Profile> shown = listed();
            const auto same = [&](const Profile& p) { return p.id == stored.id; };
            return std::any_of(rows.begin(), rows.end(), same) && std::any_of(shown.begin(), shown.end(), same);
        },
        5000));
    return stored;
}

void ProfilesPageFixture::screenshot(const QString& name)
{
    // What the window shows once its overlays have come in or gone.
    if (OverlayRoute* top = overlays()->top()) {
        EXPECT_TRUE(waitUntilEntered(top));
    }
    EXPECT_TRUE(waitUntilExited(overlays()));
    const QString dir = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots";
    QDir().mkpath(dir);
    const QImage image = m_scene->window.grabWindow();
    // A failed grab gives a null image, which would otherwise only show up as a failed save.
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(dir + u'/' + name));
}

void ProfilesPageFixture::settle()
{
    // Just the ids are compared, in order: a table of b, a against a list of a, b is not settled
    // yet, whereas a changed label alone is not waited for.
    const auto ids = [](const QList<Profile>& list) {
        QList<qint64> out;
        for (const Profile& p : list)
            out.append(p.id);
        return out;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return ids(listed()) == ids(stored()); }, 5000));
    // Without a scene the data part is all there is to wait for, so this may be called before
    // showPage.
    if (!m_scene)
        return;
    // Each card placed where the list lays it out.
    for (const Profile& profile : listed()) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return card(profile.id); }, 5000)) << profile.id;
        EXPECT_TRUE(waitUntilSettled(card(profile.id)));
    }
}

QString ProfilesPageFixture::serve(const QByteArray& path, const QByteArray& body)
{
    m_server->serve(path, body);
    return m_server->url(QString::fromUtf8(path));
}

QList<Profile> ProfilesPageFixture::stored()
{
    // Asks the table itself and waits for the answer, so the result can be ahead of listed(),
    // which follows through the watched query.
    return m_database->profilesDao().selectProfilesOrdered().get().result();
}

QString ProfilesPageFixture::storedText(qint64 id)
{
    return QString::fromUtf8(waitForTask(m_files->readProfileText(id)));
}

MessageDialogModel* ProfilesPageFixture::messageDialog() const
{
    // Null both when no overlay is open and when the top one has another kind of model, so a test
    // can wait on this call until the dialog appears.
    OverlayRoute* top = overlays() ? overlays()->top() : nullptr;
    return top ? qobject_cast<MessageDialogModel*>(top->model()) : nullptr;
}

QQuickItem* ProfilesPageFixture::inTop(const QString& name) const
{
    // Looks in the top overlay alone: an item of the same name on the page or in an overlay
    // further down is not found.
    OverlayRoute* top = overlays() ? overlays()->top() : nullptr;
    QQuickItem* content = top ? top->content() : nullptr;
    return content ? findItem(content, name) : nullptr;
}

namespace {

QQuickItem* shownWithText(QQuickItem* item, const QString& text)
{
    // A hidden item ends the search for its whole branch, so entries of a closed submenu do not
    // count.
    if (!item || !item->isVisible())
        return nullptr;
    // The text has to match completely and the item must have a width. A parent is tested before
    // its children, and the first match wins.
    if (item->property("text").toString() == text && item->width() > 0)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = shownWithText(child, text))
            return found;
    }
    return nullptr;
}

} // namespace

QQuickItem* ProfilesPageFixture::textInTop(const QString& text) const
{
    OverlayRoute* top = overlays() ? overlays()->top() : nullptr;
    return top ? shownWithText(top->content(), text) : nullptr;
}

void ProfilesPageFixture::chooseFromMenu(qint64 id, const QStringList& labels)
{
    VT_WAIT_FOR(card(id));
    // The count before the click tells the menu from overlays that were already open.
    const int before = overlays()->count();
    m_scene->click(findItem(card(id), u"profileMenuButton"_s));
    VT_WAIT_FOR(overlays()->count() == before + 1);
    ASSERT_TRUE(waitUntilEntered(overlays()->top()));
    // Every label is looked up after the one before it was tapped. For More, then Override, the
    // second entry is searched for when the tap on the first has opened the submenu.
    for (const QString& label : labels) {
        VT_WAIT_FOR(textInTop(label));
        // The menu or its submenu has faded in.
        ASSERT_TRUE(waitUntilShown(textInTop(label))) << label.toStdString();
        m_scene->click(textInTop(label));
    }
}

EditProfileModel* ProfilesPageFixture::openForm(qint64 id)
{
    chooseFromMenu(id, { u"Edit"_s });
    // Waits for the view by name, since the menu was an overlay too and a count would not tell
    // them apart. The checks do not stop the function, as a fatal gtest assertion needs a void
    // one; a missing view therefore ends in a null result.
    EXPECT_TRUE(QTest::qWaitFor([&] { return inTop(u"EditProfileView"_s); }, 5000));
    QQuickItem* view = inTop(u"EditProfileView"_s);
    EXPECT_TRUE(waitUntilEntered(overlays()->top())); // the side sheet slides in
    return view ? view->property("model").value<EditProfileModel*>() : nullptr;
}

ProfileOverrideModel* ProfilesPageFixture::openOverride(qint64 id)
{
    chooseFromMenu(id, { u"More"_s, u"Override"_s });
    EXPECT_TRUE(QTest::qWaitFor([&] { return inTop(u"ProfileOverridePage"_s); }, 5000));
    QQuickItem* view = inTop(u"ProfileOverridePage"_s);
    EXPECT_TRUE(waitUntilEntered(overlays()->top()));
    return view ? view->property("model").value<ProfileOverrideModel*>() : nullptr;
}

} // namespace vantorel::test
