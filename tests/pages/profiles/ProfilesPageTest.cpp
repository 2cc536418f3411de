// The profiles page as a user meets it: adding by URL, file and QR code, the
// cards and their menus, update all, the columns and the sort sheet.
#include "ProfilesPageFixture.h"
#include "ScopedLanguage.h"
#include "QtWarnings.h"
#include "UnloadablePlugins.h"

#include "components/InputDialogModel.h"
#include "components/ItemsConfirmDialogModel.h"
#include "pages/profiles/ProfileRoads.h"
#include "pages/profiles/ProfilesSortModel.h"

#include <QBuffer>
#include <QFile>
#include <QQmlListReference>
#include <QSignalSpy>

// Has to come before the ZXing headers, since a macro acts just on what is included after it. It
// concerns UTF-8 text in std::string, the form qrImage hands to the writer.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class ProfilesPage : public ProfilesPageFixture { };

// An image holding a QR code of the text, as a phone screenshot would.
QImage qrImage(const std::string& text)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    // Four modules of white around the code, the quiet zone a reader needs to find its edges.
    writer.setMargin(4);
    const ZXing::BitMatrix matrix = writer.encode(text, 300, 300);
    // The size is taken from the matrix and not from the 300 asked for, so every pixel has its
    // cell in the loops below.
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return image;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    // The file is closed when the function ends, so the bytes are on disk by the time the caller
    // uses the returned path.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST_F(ProfilesPage, ANewUserAddsAProfileByUrlThroughTheSheet)
{
    showPage();
    // No profiles: the empty state and the add button, no actions.
    EXPECT_TRUE(find(u"emptyState"_s)->isVisible());
    EXPECT_FALSE(find(u"updateAllButton"_s)->isVisible());
    EXPECT_FALSE(find(u"sortButton"_s)->isVisible());
    // The server answers with the sample configuration, and the text stored at the end is compared
    // with the same bytes.
    const QString url = serve("/sub/home", sampleConfiguration());

    clickName(u"addProfileButton"_s);
    VT_WAIT_FOR(inTop(u"urlRow"_s));
    ASSERT_TRUE(waitUntilEntered(overlays()->top())); // the side sheet slides in
    m_scene->click(inTop(u"urlRow"_s));
    // The sheet is an overlay already, so the wait asks for the kind of model on top and not for
    // just any overlay.
    VT_WAIT_FOR(overlays()->top() && qobject_cast<InputDialogModel*>(overlays()->top()->model()));
    auto* dialog = qobject_cast<InputDialogModel*>(overlays()->top()->model());
    EXPECT_EQ(dialog->title(), u"Import from URL"_s);

    // A capitalised scheme is refused when the field loses focus.
    VT_WAIT_FOR(inTop(u"field"_s));
    ASSERT_TRUE(waitUntilEntered(overlays()->top()));
    m_scene->click(inTop(u"field"_s));
    m_scene->typeText(u"HTTP://a.test"_s);
    // Calls the model directly in place of moving the focus away. Up to here the text has been
    // typed but not judged.
    dialog->leaveField();
    EXPECT_EQ(dialog->errorText(), u"must be a url"_s);
    // Nothing but the web schemes can be downloaded: refused the same way.
    dialog->edit(u"ftp://a.test/sub"_s);
    dialog->submit();
    EXPECT_EQ(dialog->errorText(), u"must be a url"_s);
    // Two refused entries must not have added anything. The dialog is still open after them, so
    // the same model takes the good address next.
    EXPECT_TRUE(listed().isEmpty());
    dialog->edit(url);
    dialog->submit();

    // submit returns before the download is done; the profile turns up in the list later.
    VT_WAIT_FOR(listed().size() == 1);
    const Profile added = listed().first();
    EXPECT_EQ(added.url, url);
    EXPECT_EQ(m_container->currentProfileIdProvider.value(), added.id) << "the first profile becomes current";
    VT_WAIT_FOR(overlays()->count() == 0);
    VT_WAIT_FOR(card(added.id) && card(added.id)->isVisible());
    EXPECT_TRUE(card(added.id)->property("isSelected").toBool());
    EXPECT_TRUE(find(u"updateAllButton"_s)->isVisible());
    // Compares the decrypted file with what the server sent, so download, encryption and storage
    // are covered together.
    EXPECT_EQ(storedText(added.id), QString::fromUtf8(sampleConfiguration()));
    screenshot(u"profiles-page.png"_s);
}

TEST_F(ProfilesPage, AFailedDownloadShowsTheAddProfileDialogAndStoresNothing)
{
    showPage();
    standin::SubscriptionServer::Route missing;
    missing.status = 404;
    m_server->setRoute("/gone", missing);
    // Runs the road to its end without the sheet. The dialog is therefore expected to be there on
    // the next line, with no further wait.
    waitForTask(addProfileFromUrl(m_services, m_server->url(u"/gone"_s)));
    ASSERT_TRUE(messageDialog());
    EXPECT_EQ(messageDialog()->title(), u"Add Profile"_s);
    EXPECT_EQ(messageDialog()->message(), u"Network exception, please check your connection and try again"_s);
    // Both are asked: the list could merely be late, while a row wrongly written would already be
    // in the table.
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(stored().isEmpty());
    // The flag stays on for its minimum, then the failure clears it.
    VT_WAIT_FOR(!m_container->loadingProvider(LoadingTag::profiles).value());
}

TEST_F(ProfilesPage, TheFileRoadTakesTheFileNameAndTheCoreDecides)
{
    showPage();
    const QString good = writeFile(path(u"Downloads/office.yaml"_s), sampleConfiguration());
    const std::optional<Profile> added = waitForTask(addProfileFromFile(m_services, good));
    ASSERT_TRUE(added);
    // The label is the whole file name with its suffix, and the empty URL below is what marks the
    // profile as a local one.
    EXPECT_EQ(added->label, u"office.yaml"_s);
    EXPECT_TRUE(added->url.isEmpty());
    EXPECT_EQ(storedText(added->id), QString::fromUtf8(sampleConfiguration()));

    // The core refuses it: its words in the dialog, nothing added.
    const QString bad = writeFile(path(u"Downloads/notes.txt"_s), "just some notes");
    EXPECT_FALSE(waitForTask(addProfileFromFile(m_services, bad)));
    ASSERT_TRUE(messageDialog());
    EXPECT_EQ(messageDialog()->title(), u"Add Profile"_s);
    EXPECT_EQ(messageDialog()->message(), u"yaml: line 1: not a proxy configuration"_s);
    // Answers the dialog before the next files are tried, so it does not stay open on top of them.
    messageDialog()->confirm();
    EXPECT_EQ(listed().size(), 1);

    // An empty file stops quietly; a file that cannot be read is a toast.
    const QString empty = writeFile(path(u"Downloads/empty.yaml"_s), "");
    // Neither of the two calls may give a profile. The list still has one entry afterwards, the
    // good file from the start.
    EXPECT_FALSE(waitForTask(addProfileFromFile(m_services, empty)));
    EXPECT_FALSE(waitForTask(addProfileFromFile(m_services, path(u"Downloads/missing.yaml"_s))));
    EXPECT_TRUE(m_toasts->hasMessage());
    EXPECT_EQ(listed().size(), 1);
}

TEST_F(ProfilesPage, TheQrRoadReadsOnlyAUrlFromTheFirstCode)
{
    showPage();
    const QString url = serve("/sub/qr");
    struct Case {
        const char* name;
        QImage image;
        bool adds;
    };
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // The picture that adds a profile comes last, so the toast checks of the other three run
    // first, and the list must hold exactly one profile at the end.
    const Case cases[] {
        { "plain text", qrImage("hello, not a link"), false },
        { "no code at all", blank, false },
        { "an ftp address", qrImage("ftp://a.test/sub"), false },
        { "a subscription URL", qrImage(url.toStdString()), true },
    };
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, code0.png to code3.png, so none reads the picture of the
        // case before it.
        const QString file = path(u"Downloads/code%1.png"_s.arg(saved++));
        ASSERT_TRUE(c.image.save(file));
        const std::optional<Profile> added = waitForTask(addProfileFromQrImage(m_services, file));
        EXPECT_EQ(added.has_value(), c.adds);
        if (!c.adds)
            EXPECT_EQ(m_toasts->currentText(), u"Please upload a valid QR code"_s);
        else
            EXPECT_EQ(added->url, url);
    }
    EXPECT_EQ(listed().size(), 1);
}

// The picture is decoded off the window's thread: one that arrives slowly (a
// pipe whose writer waits until the road has handed control back) leaves the
// window free, where decoding it there would have held the road's call.
TEST_F(ProfilesPage, TheQrRoadDecodesThePictureOffTheWindowThread)
{
    showPage();
    const QString url = serve("/sub/slow");
    QByteArray png;
    // The picture is encoded in memory first, so the writer thread has nothing to do but pass
    // finished bytes through the pipe.
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(qrImage(url.toStdString()).save(&buffer, "PNG"));
    const QString pipe = path(u"Downloads/slow.png"_s);
    // Opening a pipe for reading blocks until someone opens it for writing. That is what makes
    // this picture arrive as late as the test wants.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    std::atomic<bool> release = false;
    std::atomic<bool> written = false;
    std::thread writer([&] {
        // Sleeps until release is no longer false. The pipe is not even opened for writing before
        // that, so a reader cannot get past its own open.
        release.wait(false);
        QFile out(pipe);
        if (out.open(QIODevice::WriteOnly))
            out.write(png);
        written = true;
    });
    // Two layers with two meanings: the outer one is filled when the road has ended, the inner one
    // says whether it added a profile.
    std::optional<std::optional<Profile>> added;
    QCoro::Task<> adding = storeResultOf(addProfileFromQrImage(m_services, pipe), added);
    // Getting here at all means the call came back while the picture was still held back.
    EXPECT_FALSE(written) << "the road waited for the picture on the window's thread";
    release = true;
    // The value is set before the notification; a thread woken while it is still false would go
    // back to sleep.
    release.notify_one();
    VT_WAIT_FOR(added.has_value());
    // Joined before the next assertion can leave the test, because destroying a std::thread that
    // is still joinable ends the program. It also keeps the two flags alive for as long as the
    // writer uses them.
    writer.join();
    ASSERT_TRUE(*added);
    EXPECT_EQ((*added)->url, url);
}

TEST(QrCodeReaderTest, ReaderLoadedFromBesideTheProgramElseEachReadFailsAfterOneWarning)
{
    const QrCodeReaderLoad real = loadQrCodeReader();
    ASSERT_TRUE(real.plugin) << real.error.toStdString();
    // A second load answers the same plug-in object.
    EXPECT_EQ(loadQrCodeReader().plugin, real.plugin);
    const QImage code = qrImage("https://example.test/sub");
    EXPECT_EQ(qrCodeUrlOf(code, u"invalid"_s, real), u"https://example.test/sub"_s);

    const UnloadablePlugins unloadable;
    QtWarnings warnings;
    // The toast speaks the user's language.
    ScopedLanguage language(u"ru"_s);
    for (const QString& file : unloadable.files()) {
        SCOPED_TRACE(file.toStdString());
        // Emptied for each file, so the count of one below covers this file's loads alone.
        warnings.lines.clear();
        const QrCodeReaderLoad load = loadQrCodeReader(file);
        EXPECT_FALSE(load.plugin);
        ASSERT_NE(load.error, QString());
        // With the load above, this file is tried three times, yet a single warning is allowed.
        // The failure is remembered per file, while each read still throws.
        for (int read = 0; read < 2; ++read) {
            try {
                qrCodeUrlOf(code, u"invalid"_s, loadQrCodeReader(file));
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& error) {
                // The message is the translated sentence followed by the loader's own error, so
                // the cause stays visible in any language.
                EXPECT_EQ(QString::fromUtf8(error.what()), u"Не удаётся загрузить считыватель QR-кодов: "_s + load.error);
            }
        }
        ASSERT_EQ(warnings.lines.size(), 1);
        EXPECT_TRUE(warnings.lines[0].contains(file));
        EXPECT_TRUE(warnings.lines[0].contains(load.error));
    }
    // After the loop the lines are those of the last file, so this check depends on files() ending
    // with the one that loads as something other than the QR code plug-in.
    EXPECT_TRUE(warnings.lines[0].contains(u"not the QR code plug-in"_s));
}

// An install link names any address: only a web one gets as far as the question.
TEST_F(ProfilesPage, AnInstallLinkThatIsNoWebAddressIsRefusedBeforeItsQuestion)
{
    showPage();
    for (const QString& link : { u"javascript:alert(1)"_s, u"file:///etc/passwd"_s, u"ftp://a.test/sub"_s }) {
        SCOPED_TRACE(link.toStdString());
        // Ends without an answer from the user, since no question is asked; a road that did ask
        // would leave an overlay for the next check to find.
        waitForTask(confirmInstallConfig(m_services, link));
        EXPECT_EQ(overlays()->count(), 0);
        EXPECT_EQ(m_toasts->currentText(), u"Please input a valid profile URL"_s);
    }
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(m_server->received().size(), 0);
}

TEST_F(ProfilesPage, MenusFollowTheProfileType)
{
    const Profile local = seedProfile(u"local"_s, QString(), sampleConfiguration());
    // The URL is what makes this one a subscription, which adds the sync and copy link entries. It
    // gets no label so that the fallback to the id can be checked on the same card.
    const Profile remote = seedProfile(QString(), serve("/sub/remote"), sampleConfiguration());
    showPage();
    settle();
    VT_WAIT_FOR(card(remote.id));
    // A label left empty shows the id.
    EXPECT_EQ(findItem(card(remote.id), u"profileLabel"_s)->property("text").toString(), QString::number(remote.id));

    struct Case {
        qint64 id;
        QStringList entries;
    };
    // Order counts as well as content. The two menus differ in sync, which appears only where
    // there is a URL to fetch from.
    for (const Case& c : { Case { local.id, { u"edit"_s, u"preview"_s, u"more"_s, u"delete"_s } },
             Case { remote.id, { u"edit"_s, u"preview"_s, u"sync"_s, u"more"_s, u"delete"_s } } }) {
        QQuickItem* button = findItem(card(c.id), u"profileMenuButton"_s);
        m_scene->click(button);
        VT_WAIT_FOR(overlays()->count() == 1);
        QQuickItem* menu = overlays()->top()->content();
        QStringList names;
        QObject* more = nullptr;
        // The entries are a QML list property of the menu and are read through the reference, so
        // labels and language play no part.
        const QQmlListReference items(menu, "items");
        for (qsizetype i = 0; i < items.count(); ++i) {
            QObject* entry = items.at(i);
            // Drops the five letters of Entry: editEntry becomes edit, moreEntry becomes more. The
            // names of the submenu below are compared whole.
            names.append(entry->objectName().chopped(5));
            if (entry->objectName() == u"moreEntry"_s)
                more = entry;
        }
        EXPECT_EQ(names, c.entries);
        ASSERT_TRUE(more);
        QStringList sub;
        const QQmlListReference subItems(more, "subItems");
        for (qsizetype i = 0; i < subItems.count(); ++i)
            sub.append(subItems.at(i)->objectName());
        const QStringList expectedSub = c.id == local.id ? QStringList { u"overrideEntry"_s }
                                                         : QStringList { u"overrideEntry"_s, u"copyLinkEntry"_s };
        EXPECT_EQ(sub, expectedSub);
        overlays()->top()->close();
        // The next round expects exactly one overlay after its click, so this menu must be gone
        // first.
        VT_WAIT_FOR(overlays()->count() == 0);
    }

    // Copy link: the URL on the clipboard and the toast.
    page()->copyLink(QString::number(remote.id));
    EXPECT_EQ(m_copied, QStringList { remote.url });
    EXPECT_EQ(m_toasts->currentText(), u"Copy success"_s);

    // Delete asks; Cancel keeps it, Confirm deletes it and moves the current profile on.
    m_container->currentProfileIdProvider.set(local.id);
    // The view model takes ids as strings, as the cards hand them over. The local profile was made
    // the current one just before, so that deleting it has to move the choice.
    page()->remove(QString::number(local.id));
    VT_WAIT_FOR(messageDialog());
    messageDialog()->cancel();
    VT_WAIT_FOR(overlays()->count() == 0);
    // Cancel has left both profiles in place; the same request is then made again and confirmed.
    EXPECT_EQ(listed().size(), 2);
    page()->remove(QString::number(local.id));
    VT_WAIT_FOR(messageDialog());
    messageDialog()->confirm();
    VT_WAIT_FOR(listed().size() == 1);
    // With the current profile deleted, the remaining one takes its place.
    EXPECT_EQ(m_container->currentProfileIdProvider.value(), remote.id);
    // The file goes after the list entry, so it is waited for separately.
    VT_WAIT_FOR(!QFile::exists(m_files->profileFilePath(local.id)));
}

TEST_F(ProfilesPage, UpdateAllRefreshesOnceAtATimeAndListsEachFailure)
{
    // The server has a different configuration from the one stored, so a successful refresh can be
    // read from the file afterwards.
    const Profile good = seedProfile(u"good"_s, serve("/sub/good", sampleConfiguration(3)), sampleConfiguration());
    standin::SubscriptionServer::Route missing;
    missing.status = 404;
    m_server->setRoute("/sub/a", missing);
    m_server->setRoute("/sub/b", missing);
    seedProfile(u"first bad"_s, m_server->url(u"/sub/a"_s), sampleConfiguration());
    const Profile unnamed = seedProfile(QString(), m_server->url(u"/sub/b"_s), sampleConfiguration());
    seedProfile(u"local"_s, QString(), sampleConfiguration());
    showPage();
    settle();

    // Requests are counted from here on, so that anything the server received earlier does not
    // matter.
    const qsizetype before = m_server->received().size();
    page()->updateAll();
    page()->updateAll(); // a second press during the run does nothing
    // The flag is already up when updateAll returns, which is what the second press runs into.
    EXPECT_TRUE(page()->updating());
    VT_WAIT_FOR(!page()->updating());
    // Three requests are the good one, a and b. If the second press had started a run of its own
    // there would be six.
    EXPECT_EQ(m_server->received().size() - before, 3) << "each subscription once, the local file never";
    VT_WAIT_FOR(overlays()->top());
    auto* failures = qobject_cast<ItemsConfirmDialogModel*>(overlays()->top()->model());
    ASSERT_TRUE(failures);
    const QVariantList rows = failures->items();
    // Just the two 404 addresses; neither the refreshed profile nor the local one is listed.
    ASSERT_EQ(rows.size(), 2);
    QStringList titles;
    for (const QVariant& row : rows)
        titles.append(row.toMap().value(u"title"_s).toString());
    // Sorted because the order in which downloads fail is not fixed. The unnamed profile appears
    // under its id, and digits sort before letters, so it comes first.
    titles.sort();
    EXPECT_EQ(titles, (QStringList { QString::number(unnamed.id), u"first bad"_s }));
    EXPECT_EQ(storedText(good.id), QString::fromUtf8(sampleConfiguration(3)));
}

TEST_F(ProfilesPage, ColumnsFollowTheContentWidth)
{
    struct Case {
        double width;
        int columns;
    };
    // The pair 839 and 840 pins the step from two columns to three to the exact width. No page is
    // needed, as the number comes from the provider.
    for (const Case& c : { Case { 200, 1 }, Case { 560, 2 }, Case { 839, 2 }, Case { 840, 3 } }) {
        m_container->viewSizeProvider.set(ViewSize { c.width, 600 });
        EXPECT_EQ(m_container->profilesStateProvider.value().columns, c.columns) << c.width;
    }
}

TEST_F(ProfilesPage, TheSortSheetAppliesOnlyItsOrderToTheProfilesAsStoredNow)
{
    const Profile a = seedProfile(u"a"_s, QString(), sampleConfiguration());
    const Profile b = seedProfile(u"b"_s, QString(), sampleConfiguration());
    const Profile c = seedProfile(u"c"_s, QString(), sampleConfiguration());
    // The sort model is used directly, without its sheet. It takes its rows on attach, and the
    // changes made further down happen behind its back.
    ProfilesSortModel sort;
    sort.attach(m_controller);
    EXPECT_EQ(sort.labels(), (QStringList { u"a"_s, u"b"_s, u"c"_s }));
    sort.moveTo(0, 2); // the first to the end
    EXPECT_EQ(sort.labels(), (QStringList { u"b"_s, u"c"_s, u"a"_s }));

    // Meanwhile b is renamed and c deleted elsewhere.
    m_container->updateProfile(b.id, [](const Profile& p) {
        Profile next = p;
        next.label = u"renamed"_s;
        return next;
    });
    m_operations->deleteProfile(c.id);
    // The model still holds b, c, a with the old label of b. Only the order may be taken from it:
    // c is gone and drops out, b keeps its new name, and renamed, a remains.
    sort.save();
    QStringList labels;
    for (const Profile& p : listed())
        labels.append(p.label);
    EXPECT_EQ(labels, (QStringList { u"renamed"_s, u"a"_s })) << "no revived profile, no lost rename";
    // The list shows the new order at once, the table follows later, so the table is waited for by
    // its size and its first id.
    VT_WAIT_FOR(stored().size() == 2 && stored().first().id == b.id);
    EXPECT_EQ(stored().first().label, u"renamed"_s);
    EXPECT_EQ(stored().last().id, a.id);
}

TEST_F(ProfilesPage, ImagePickerNamesItsFilterInTheUserLanguage)
{
    // Set before the page is made, so its texts are created in Russian from the start.
    ScopedLanguage language(u"ru"_s);
    showPage();
    settle();
    m_scene->click(find(u"addProfileButton"_s));
    VT_WAIT_FOR(inTop(u"addProfileSheet"_s));
    QObject* picker = inTop(u"addProfileSheet"_s)->findChild<QObject*>(u"imagePicker"_s);
    ASSERT_TRUE(picker);
    // Reads the filter from the picker's property, which needs no file dialog to be opened.
    EXPECT_EQ(picker->property("nameFilters").toStringList(),
        QStringList { u"Изображения (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"_s });
}

TEST_F(ProfilesPage, TextsFollowAChangeOfLanguageOnTheLivePage)
{
    ScopedLanguage language(u"en"_s);
    const Profile profile = seedProfile(u"p"_s, QString(), sampleConfiguration());
    showPage();
    settle();
    // The page's root item carries the title shown for the page, so its property shows whether the
    // live page was translated again.
    QQuickItem* title = find(u"profilesPage"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("title").toString(), u"Profiles"_s);

    language.load(u"ja"_s);
    VT_WAIT_FOR(title->property("title").toString() == u"プロファイル"_s);
    // The card's menu too, opened after the change.
    m_scene->click(findItem(card(profile.id), u"profileMenuButton"_s));
    VT_WAIT_FOR(overlays()->count() == 1);
    // Texts are matched whole, so an entry still labelled Edit would be found here.
    EXPECT_FALSE(textInTop(u"Edit"_s));
    overlays()->top()->close();
    VT_WAIT_FOR(overlays()->count() == 0);
}

TEST_F(ProfilesPage, TheGridIsBackWhereItWasLeftWhenThePageIsShownAgain)
{
    // Enough cards to make the content at least twice as high as the window of 500, which the wait
    // below checks before anything is dragged.
    for (int i = 0; i < 24; ++i)
        seedProfile(u"profile %1"_s.arg(i), QString(), sampleConfiguration());
    showPage({ 400, 500 });
    settle();
    QQuickItem* scroll = find(u"profilesScroll"_s);
    ASSERT_TRUE(scroll);
    VT_WAIT_FOR(scroll->property("contentHeight").toDouble() > 1000);
    EXPECT_EQ(scroll->property("contentY").toDouble(), 0);

    // Dragged up by hand, as a user scrolls.
    const QPoint start(200, 400);
    QTest::mousePress(&m_scene->window, Qt::LeftButton, {}, start);
    // Twenty steps of 15 pixels, 16 ms apart, move the pointer from y 400 to y 100. A single jump
    // would not resemble a hand dragging.
    for (int i = 1; i <= 20; ++i) {
        QTest::mouseMove(&m_scene->window, start - QPoint(0, 15 * i), 16);
    }
    QTest::mouseRelease(&m_scene->window, Qt::LeftButton, {}, start - QPoint(0, 300));
    // The grid may run on after the release, so its position is read once it has come to rest.
    VT_WAIT_FOR(!scroll->property("moving").toBool());
    const double left = scroll->property("contentY").toDouble();
    // Far enough from the top that a page starting at zero could not pass the comparison below by
    // chance.
    EXPECT_GT(left, 100);

    // The page is made again when the user comes back to it.
    m_scene.reset();
    // The scene is new while the rest of the fixture stays, so the position must have been kept
    // outside the scene.
    showPage({ 400, 500 });
    scroll = find(u"profilesScroll"_s);
    ASSERT_TRUE(scroll);
    // Exact equality is meant: the position is given back as it was stored, not worked out again.
    VT_WAIT_FOR(scroll->property("contentY").toDouble() == left);
    // Puts the kept position back to zero, where this test found it.
    page()->storeScroll(0);
}
