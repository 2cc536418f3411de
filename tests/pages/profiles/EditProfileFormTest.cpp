// The profile edit form opened from a card, as a user fills it: the fields and
// their messages, Save with and without new content, the code editor with the
// core's check, the upload, and leaving with unsaved content.
#include "ProfilesPageFixture.h"
#include "WatchedQueries.h"

#include "components/MessageDialogModel.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Tests the profile edit form by acting as a user would and comparing what the form shows with
// what is stored. A test seeds a profile, shows the page, opens the form by the profile's id, and
// then changes fields or hands over new file content. New content is first only pending in the
// form and reaches the profile's file through Save. Stores, dialogs and closings arrive later than
// the click that causes them, so the tests wait for them, and they check that nothing happened
// only after a later event has been seen.
class EditProfileForm : public ProfilesPageFixture {
protected:
    // The label is also the last part of the served path, so two subscriptions in one test need
    // different labels. The profile is put a second time to set the switch and an interval of 1440
    // minutes, which is one day. The returned value is the local copy with these settings, not a
    // fresh read.
    Profile seedSubscription(const QString& label, bool autoUpdate = true)
    {
        Profile profile = seedProfile(label, serve("/sub/" + label.toUtf8()), sampleConfiguration());
        profile.autoUpdate = autoUpdate;
        profile.autoUpdateDuration = Duration::fromMinutes(1440);
        m_operations->putProfile(profile);
        // The optional is tested before it is dereferenced, because the profile may not be listed
        // yet at the first poll.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return storedProfile(profile.id) && storedProfile(profile.id)->autoUpdate == autoUpdate; }, 5000));
        return profile;
    }
    // Searches the list anew on each call, so two calls can see different states; a test that
    // compares several fields takes one copy first. An unknown id gives nullopt, which must not be
    // dereferenced.
    std::optional<Profile> storedProfile(qint64 id)
    {
        for (const Profile& p : stored()) {
            if (p.id == id)
                return p;
        }
        return std::nullopt;
    }
    // A missing item and a hidden one both give an empty string, so an expected empty string means
    // that no message is on show.
    QString shownText(const QString& name) const
    {
        QQuickItem* item = inTop(name);
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }
    // The old text is cleared through the property and the click gives the field the focus, so the
    // typed text replaces the old one. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    void typeInto(const QString& field, const QString& text)
    {
        QQuickItem* item = inTop(field);
        ASSERT_TRUE(item);
        item->setProperty("text", QString());
        m_scene->click(item);
        m_scene->typeText(text);
    }
    // Only clicks. What Save does shows later, as a changed store, a dialog or a closed form, so
    // wait for one of these.
    void save() { m_scene->click(inTop(u"saveButton"_s)); }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // The file is closed when it goes out of scope at the return, so the bytes are written out
        // before the form reads the path. Writing the same name again replaces the old content.
        const QString file = path(u"Downloads/"_s + name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }
    // The dialog on top, once it is there.
    MessageDialogModel* waitForDialog()
    {
        // A timeout is recorded as a failure but does not stop the test, and the result is then
        // null.
        EXPECT_TRUE(QTest::qWaitFor([&] { return messageDialog() != nullptr; }, 5000));
        return messageDialog();
    }
};

} // namespace

// One form stays open through eight failing saves and then one good one, so the checks for nothing
// stored and nothing downloaded cover the whole series.
TEST_F(EditProfileForm, EveryFieldIsCheckedOnlyOnSaveAndAFailureStoresNothing)
{
    const Profile profile = seedSubscription(u"office"_s);
    showPage();
    settle();
    EditProfileModel* form = openForm(profile.id);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->interval(), u"1440"_s);
    EXPECT_TRUE(inTop(u"urlField"_s)->isVisible());
    // Each field keeps its label above it while it holds text.
    EXPECT_EQ(shownText(u"nameLabel"_s), u"Name"_s);
    EXPECT_EQ(shownText(u"urlLabel"_s), u"URL"_s);
    EXPECT_EQ(shownText(u"intervalLabel"_s), u"Auto update interval (minutes)"_s);
    screenshot(u"profile-edit-form.png"_s);

    // Each case breaks one field and keeps the others valid. The empty error texts are checked
    // too: they say that the other two fields stay silent.
    struct Case {
        const char* name;
        QString label, url, interval;
        bool autoUpdate;
        QString nameError, urlError, intervalError;
    };
    const QString url = profile.url;
    const Case cases[] {
        { "an empty name", QString(), url, u"60"_s, true, u"Please input the profile name"_s, {}, {} },
        { "an empty URL", u"x"_s, QString(), u"60"_s, true, {}, u"Please input the profile URL"_s, {} },
        { "a capitalised scheme", u"x"_s, u"HTTPS://a.test/sub"_s, u"60"_s, true, {},
            u"Please input a valid profile URL"_s, {} },
        { "an ftp address", u"x"_s, u"ftp://a.test/sub"_s, u"60"_s, true, {}, u"Please input a valid profile URL"_s, {} },
        { "an empty interval", u"x"_s, url, QString(), true, {}, {}, u"Please enter the auto update interval time"_s },
        { "an interval that is no number", u"x"_s, url, u"1h"_s, true, {}, {},
            u"Please input a valid interval time format"_s },
        // An interval of none would refresh on every pass of the schedule.
        { "an interval of 0", u"x"_s, url, u"0"_s, true, {}, {}, u"Please input a valid interval time format"_s },
        { "a negative interval", u"x"_s, url, u"-5"_s, true, {}, {}, u"Please input a valid interval time format"_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four inputs are set in each round, so nothing is left over from the case before.
        form->setName(c.label);
        form->setUrl(c.url);
        form->setAutoUpdate(c.autoUpdate);
        form->setInterval(c.interval);
        save();
        // The three texts are waited for together, because the message of the case before may
        // still be showing. The separate checks below then tell which field differs.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return shownText(u"nameError"_s) == c.nameError && shownText(u"urlError"_s) == c.urlError
                && shownText(u"intervalError"_s) == c.intervalError;
        }));
        EXPECT_EQ(shownText(u"nameError"_s), c.nameError);
        EXPECT_EQ(shownText(u"urlError"_s), c.urlError);
        EXPECT_EQ(shownText(u"intervalError"_s), c.intervalError);
        // This has to be an ASSERT: without the form the next round would have no button to click.
        ASSERT_TRUE(inTop(u"EditProfileView"_s)) << "the form stays open";
    }
    EXPECT_EQ(storedProfile(profile.id)->label, u"office"_s);
    // Several cases carry the valid URL, so this also shows that one bad field holds back any
    // download.
    EXPECT_EQ(m_server->received().size(), 0);
    EXPECT_EQ(m_scheduledApplies, 0) << "no apply while the form is open";

    // Typed by hand: a name, a web URL is fine; with auto update off the
    // interval is hidden and not checked, and the stored interval stays.
    typeInto(u"nameField"_s, u"Work"_s);
    EXPECT_EQ(form->name(), u"Work"_s);
    form->setUrl(url);
    // This text would be refused with auto update on, so a save that goes through proves that the
    // check was skipped.
    form->setInterval(u"soon"_s);
    m_scene->click(findItem(inTop(u"autoUpdateRow"_s), u"rowSwitch"_s));
    EXPECT_FALSE(form->autoUpdate());
    EXPECT_FALSE(inTop(u"intervalField"_s)->isVisible());
    save();
    VT_WAIT_FOR(storedProfile(profile.id)->label == u"Work"_s);
    // One copy for the checks below, so they all judge the same state.
    const Profile saved = *storedProfile(profile.id);
    EXPECT_FALSE(saved.autoUpdate);
    EXPECT_EQ(saved.autoUpdateDuration, Duration::fromMinutes(1440));
    EXPECT_EQ(saved.url, url);
    VT_WAIT_FOR(!inTop(u"EditProfileView"_s));
    // The URL was set to the value it already had, so it does not count as a new one.
    EXPECT_EQ(m_server->received().size(), 0) << "a rename downloads nothing";
    // Closing asks the app to apply the profile again after the frame.
    VT_WAIT_FOR(m_scheduledApplies == 1);

    // A local file shows the name field and the file row only.
    const Profile local = seedProfile(u"local"_s, QString(), sampleConfiguration());
    settle();
    openForm(local.id);
    EXPECT_TRUE(inTop(u"nameField"_s)->isVisible());
    EXPECT_FALSE(inTop(u"urlField"_s)->isVisible());
    EXPECT_FALSE(inTop(u"autoUpdateRow"_s)->isVisible());
    EXPECT_FALSE(inTop(u"intervalField"_s)->isVisible());
    VT_WAIT_FOR(inTop(u"fileBlock"_s)->isVisible());
}

// The form holds the values from when it was opened. Save must lay its own fields over the profile
// as it is stored at that moment, or it would undo what changed in between.
TEST_F(EditProfileForm, SaveWritesOnlyTheFormsFieldsOntoTheProfileAsStoredNow)
{
    const Profile profile = seedSubscription(u"home"_s);
    showPage();
    settle();
    EditProfileModel* form = openForm(profile.id);
    ASSERT_TRUE(form);

    // While the form is open the profile changes elsewhere: its override mode.
    m_container->updateProfile(profile.id, [](const Profile& p) {
        Profile next = p;
        next.overwriteType = OverwriteType::script;
        next.currentGroupName = u"Auto"_s;
        return next;
    });
    form->setName(u"renamed"_s);
    form->setInterval(u"30"_s);
    save();
    VT_WAIT_FOR(storedProfile(profile.id)->label == u"renamed"_s);
    const Profile saved = *storedProfile(profile.id);
    EXPECT_EQ(saved.overwriteType, OverwriteType::script) << "the later change survives";
    EXPECT_EQ(saved.currentGroupName, u"Auto"_s);
    // The form's own field wins over the stored 1440 minutes, while the two fields above keep the
    // later values.
    EXPECT_EQ(saved.autoUpdateDuration, Duration::fromMinutes(30));

    // A profile deleted while its form is open is not brought back by Save.
    form = openForm(profile.id);
    ASSERT_TRUE(form);
    // A changed name gives Save something to write, so a profile wrongly brought back would be
    // seen.
    form->setName(u"ghost"_s);
    m_operations->deleteProfile(profile.id);
    // The delete has to be finished first, or the save could still find the profile.
    VT_WAIT_FOR(stored().isEmpty());
    // The task is awaited instead of clicking the button, because a save that stores nothing
    // leaves no change to wait for.
    waitForTask(form->saveEditedProfile());
    // A write of the save would be answered before these reads.
    ASSERT_TRUE(waitForWatchedRuns(m_database->database()));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(listed().isEmpty());
}

// The failing URL comes first on purpose: it must leave the profile as seeded, and the second
// round starts by checking for just that state.
TEST_F(EditProfileForm, ANewUrlIsStoredOnlyOnceItsDownloadSucceeds)
{
    const Profile profile = seedSubscription(u"moving"_s);
    showPage();
    settle();
    struct Case {
        const char* name;
        bool served;
    };
    for (const Case& c : { Case { "a URL that answers 404", false }, Case { "a URL that serves", true } }) {
        SCOPED_TRACE(c.name);
        const QByteArray where = c.served ? "/sub/new" : "/sub/missing";
        if (c.served) {
            // The argument differs from that of the seeded content, so the stored text tells which
            // of the two is in the file.
            serve(where, sampleConfiguration(5));
        } else {
            standin::SubscriptionServer::Route missing;
            missing.status = 404;
            m_server->setRoute(where, missing);
        }
        EditProfileModel* form = openForm(profile.id);
        ASSERT_TRUE(form);
        form->setUrl(m_server->url(QString::fromUtf8(where)));
        form->setName(u"moved"_s);
        // The log may still hold requests of the round before, so each round counts from its own
        // start.
        const qsizetype before = m_server->received().size();
        save();
        VT_WAIT_FOR(!inTop(u"EditProfileView"_s));
        // Nothing stored before the download: not the URL, not the name.
        EXPECT_EQ(storedProfile(profile.id)->url, profile.url);
        EXPECT_EQ(storedProfile(profile.id)->label, u"moving"_s);
        // The download starts once the form has had its time to close.
        ASSERT_EQ(m_clock.pendingAlarms(), 1);
        m_clock.advance(299ms);
        EXPECT_EQ(m_server->received().size(), before);
        m_clock.advance(1ms);
        EXPECT_EQ(m_clock.pendingAlarms(), 0);
        VT_WAIT_FOR(m_server->received().size() > before);
        if (c.served) {
            // URL, name and file text are waited for one by one, since they need not appear in the
            // same read.
            VT_WAIT_FOR(storedProfile(profile.id)->url == m_server->url(u"/sub/new"_s));
            VT_WAIT_FOR(storedProfile(profile.id)->label == u"moved"_s);
            VT_WAIT_FOR(storedText(profile.id) == QString::fromUtf8(sampleConfiguration(5)));
        } else {
            // The failed download's toast is the refresh's last step.
            VT_WAIT_FOR(m_toasts->hasMessage());
            // Work still queued in the database is let through first, so the unchanged values
            // below are not just a read taken too early.
            ASSERT_TRUE(waitForWatchedRuns(m_database->database()));
            EXPECT_EQ(storedProfile(profile.id)->url, profile.url);
            EXPECT_EQ(storedText(profile.id), QString::fromUtf8(sampleConfiguration()));
        }
    }
}

// A profile whose file is missing (a restore that could not open it): the
// form creates no file, but offers the file row, so it can get content again.
TEST_F(EditProfileForm, AProfileWithoutItsFileCanBeGivenContentAgain)
{
    // The profile is put into the database without any content, so no file is written for it. The
    // result of the put is kept, because the id used below comes from it.
    Profile profile = newProfile(u"no file yet"_s, QString());
    profile = m_operations->putProfile(profile);
    showPage();
    settle();
    EditProfileModel* form = openForm(profile.id);
    ASSERT_TRUE(form);
    // Calls queued by opening the form run first; a file created by one of them would otherwise
    // slip past the next check.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_FALSE(QFileInfo::exists(m_files->profileFilePath(profile.id)));
    ASSERT_TRUE(inTop(u"fileBlock"_s)->isVisible());
    EXPECT_TRUE(inTop(u"editContentButton"_s)->isEnabled());
    EXPECT_TRUE(inTop(u"uploadButton"_s)->isEnabled());

    const QString infoBefore = form->fileInfoText();
    EXPECT_FALSE(infoBefore.isEmpty());
    waitForTask(form->uploadProfileFile(writeFile(u"again.yaml"_s, sampleConfiguration(6))));
    EXPECT_NE(form->fileInfoText(), infoBefore) << "the file row shows the upload's size";
    save();
    // Save has to create the file here, as there is none to replace.
    VT_WAIT_FOR(storedText(profile.id) == QString::fromUtf8(sampleConfiguration(6)));
    VT_WAIT_FOR(overlays()->count() == 0);
}

// Text passes through three places: the editor, the form's pending content and the file. Each step
// checks how far it has come.
TEST_F(EditProfileForm, TheEditorKeepsInvalidTextAndTheStoredFileUntilSave)
{
    const Profile profile = seedSubscription(u"edited"_s);
    showPage();
    settle();
    EditProfileModel* form = openForm(profile.id);
    ASSERT_TRUE(form);
    const QString before = storedText(profile.id);
    const QString infoBefore = form->fileInfoText();
    ASSERT_FALSE(infoBefore.isEmpty());

    // The spy is in place before the click, so the signal cannot be missed. Its first argument is
    // the editor item.
    QSignalSpy opened(form, &EditProfileModel::editorOpened);
    m_scene->click(inTop(u"editContentButton"_s));
    VT_WAIT_FOR(opened.count() == 1);
    // A QPointer turns null when the item is destroyed. That is how the steps below see that the
    // editor has closed, where a plain pointer would dangle.
    QPointer<QQuickItem> editor = opened.first().first().value<QQuickItem*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->property("content").toString(), before);
    EXPECT_FALSE(editor->property("readOnly").toBool());

    // Invalid YAML: the core's own words in a dialog, the editor stays, the file too.
    QCoro::Task<> checking = form->saveEditedContent(editor, u"name: only a name\n"_s);
    MessageDialogModel* verdict = waitForDialog();
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->message(), u"yaml: line 1: not a proxy configuration"_s);
    verdict->confirm();
    waitForTask(std::move(checking));
    EXPECT_TRUE(editor);
    EXPECT_FALSE(form->hasPendingContent());
    EXPECT_EQ(storedText(profile.id), before);

    // Leaving the editor after a change asks to keep it; Cancel drops it.
    QCoro::Task<> leaving = form->confirmCacheChange(editor, u"edited"_s, u"changed: yes\n"_s);
    MessageDialogModel* keep = waitForDialog();
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->message(), u"Do you want to cache the changes?"_s);
    EXPECT_EQ(keep->title(), u"edited"_s);
    keep->cancel();
    waitForTask(std::move(leaving));
    VT_WAIT_FOR(!editor);
    EXPECT_FALSE(form->hasPendingContent());

    // An accepted edit becomes the pending content; the file is untouched.
    m_scene->click(inTop(u"editContentButton"_s));
    // The same spy goes on counting, so the second opening is count 2 and its editor is in the
    // last entry.
    VT_WAIT_FOR(opened.count() == 2);
    editor = opened.last().first().value<QQuickItem*>();
    const QString valid = QString::fromUtf8(sampleConfiguration(4));
    // Valid text brings up no dialog, so this task can be awaited at once.
    waitForTask(form->saveEditedContent(editor, valid));
    VT_WAIT_FOR(!editor);
    ASSERT_TRUE(form->hasPendingContent());
    EXPECT_EQ(*form->pendingContent(), valid.toUtf8());
    EXPECT_NE(form->fileInfoText(), infoBefore) << "the file row shows the new size";
    EXPECT_EQ(storedText(profile.id), before);

    // Save with auto update on asks to turn it off; Confirm does.
    save();
    // The question comes because the profile was seeded with auto update on; the uploads tested
    // below use a profile with it off and are not asked.
    MessageDialogModel* ask = waitForDialog();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->message(), u"The profile has been modified. Do you want to disable auto update?"_s);
    ask->confirm();
    VT_WAIT_FOR(storedText(profile.id) == valid);
    VT_WAIT_FOR(!storedProfile(profile.id)->autoUpdate);
    VT_WAIT_FOR(!inTop(u"EditProfileView"_s));
}

// An upload is not judged when it is picked: bad content becomes pending like good content, and
// the core refuses it at Save.
TEST_F(EditProfileForm, AnUploadWaitsForSaveAndAFailureIsShownInADialog)
{
    const Profile profile = seedSubscription(u"uploaded"_s, false);
    showPage();
    settle();
    const QString before = storedText(profile.id);

    // A rejected upload: Save shows the core's message, the form and the file stay.
    EditProfileModel* form = openForm(profile.id);
    ASSERT_TRUE(form);
    // The file can be read, so the upload itself succeeds, but its text is no proxy configuration.
    waitForTask(form->uploadProfileFile(writeFile(u"bad.yaml"_s, "not: a profile\n")));
    ASSERT_TRUE(form->hasPendingContent());
    EXPECT_EQ(storedText(profile.id), before) << "an upload is not stored before Save";
    save();
    MessageDialogModel* rejected = waitForDialog();
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->message(), u"yaml: line 1: not a proxy configuration"_s);
    rejected->confirm();
    // While the dialog goes away, the top overlay or its content may be null, so both are tested
    // before the form is looked up.
    VT_WAIT_FOR(overlays()->top() && overlays()->top()->content() && inTop(u"EditProfileView"_s));
    EXPECT_EQ(storedText(profile.id), before);
    EXPECT_TRUE(form->hasPendingContent());

    // A file that cannot be read is told in a dialog as well.
    waitForTask(form->uploadProfileFile(path(u"Downloads/missing.yaml"_s)));
    MessageDialogModel* unreadable = waitForDialog();
    ASSERT_TRUE(unreadable);
    unreadable->confirm();
    VT_WAIT_FOR(inTop(u"EditProfileView"_s));

    // Back with pending content asks; Cancel leaves and drops the upload.
    waitForTask(form->uploadProfileFile(writeFile(u"good.yaml"_s, sampleConfiguration(6))));
    form->back();
    MessageDialogModel* leaving = waitForDialog();
    ASSERT_TRUE(leaving);
    EXPECT_EQ(leaving->message(), u"The file has been modified. Do you want to save the changes?"_s);
    leaving->cancel();
    // A count of 0 means that the form has closed along with the dialog.
    VT_WAIT_FOR(overlays()->count() == 0);
    EXPECT_EQ(storedText(profile.id), before);

    // Again, and Confirm saves it (no auto update: no question about it).
    form = openForm(profile.id);
    ASSERT_TRUE(form);
    waitForTask(form->uploadProfileFile(writeFile(u"good.yaml"_s, sampleConfiguration(6))));
    form->back();
    waitForDialog()->confirm();
    VT_WAIT_FOR(storedText(profile.id) == QString::fromUtf8(sampleConfiguration(6)));
    VT_WAIT_FOR(overlays()->count() == 0);
}

TEST_F(EditProfileForm, AFileThatCannotBeReadForEditingIsShownInADialog)
{
    const Profile profile = seedProfile(u"broken"_s, QString(), sampleConfiguration());
    {
        // The inner block closes the file, so the bytes are on disk before the form opens.
        QFile file(m_files->profileFilePath(profile.id));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // These bytes are not valid UTF-8: 0xff cannot start a character, and 0xc3 at the end
        // lacks the byte that must follow it.
        file.write("\xff\xfe not text \xc3");
    }
    showPage();
    settle();
    EditProfileModel* form = openForm(profile.id);
    ASSERT_TRUE(form);
    QSignalSpy opened(form, &EditProfileModel::editorOpened);
    m_scene->click(inTop(u"editContentButton"_s));
    MessageDialogModel* failed = waitForDialog();
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->message().isEmpty());
    // By the time the dialog is up the click has been handled, so a count of 0 means that the
    // dialog came in place of the editor.
    EXPECT_EQ(opened.count(), 0);
}

// Cancel drops the upload in each round, so the second way out starts from the same stored file as
// the first.
TEST_F(EditProfileForm, EveryWayOutOfTheFormWithPendingContentAsks)
{
    const Profile profile = seedSubscription(u"leaving"_s, false);
    showPage();
    settle();
    const QString before = storedText(profile.id);

    struct WayOut {
        const char* name;
        std::function<void()> take;
    };
    // The functions look up their target when called, because no form is open yet when the list is
    // built. The tap uses the fixed window point (20, 350), which has to lie outside the sheet; a
    // change to the window or sheet size can break that.
    const QList<WayOut> ways {
        { "the title bar's back arrow", [&] { m_scene->click(inTop(u"backButton"_s)); } },
        { "a tap beside the sheet", [&] { QTest::mouseClick(&m_scene->window, Qt::LeftButton, {}, QPoint(20, 350)); } },
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        EditProfileModel* form = openForm(profile.id);
        ASSERT_TRUE(form);
        waitForTask(form->uploadProfileFile(writeFile(u"good.yaml"_s, sampleConfiguration(6))));
        ASSERT_TRUE(form->hasPendingContent());
        way.take();
        MessageDialogModel* leaving = waitForDialog();
        ASSERT_TRUE(leaving);
        EXPECT_EQ(leaving->message(), u"The file has been modified. Do you want to save the changes?"_s);
        leaving->cancel();
        VT_WAIT_FOR(overlays()->count() == 0);
        EXPECT_EQ(storedText(profile.id), before);
    }
}
