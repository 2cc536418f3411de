// The landing proxy page: its operations over a table of list states with
// the stored text checked, the opening clean-up, a secure store that cannot
// be read, and the page and its editor sheet driven by real clicks and keys.
#include "AwaitTask.h"
#include "SettingsPageFixture.h"

#include "components/OverlayRoute.h"
#include "core/LandingConfig.h"
#include "pages/settings/LandingOperations.h"
#include "pages/settings/LandingProxyModel.h"
#include "pages/settings/SettingsPageServices.h"
#include "pages/settings/SettingsPages.h"

#include <QQuickWindow>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Makes a socks5 entry with no credentials. Port and server are what the tests vary to make an
// entry usable or not: port 0 or a blank server stands for an unusable one.
LandingProxy entry(const QString& id, const QString& server, int port, const QString& name = {})
{
    LandingProxy proxy;
    proxy.id = id;
    proxy.name = name;
    proxy.type = LandingProxyType::socks5;
    proxy.server = server;
    proxy.port = port;
    return proxy;
}

// One list entry as JSON text, so a test can fill the store without going through the code that
// writes it. The port goes in unquoted and becomes a JSON number. Nothing is escaped, so the id
// and server must hold no quotes or backslashes.
QString storedEntry(const QString& id, const QString& server, int port)
{
    return uR"({"id":"%1","name":"","type":"socks5","server":"%2","port":%3,"username":"","password":""})"_s.arg(
        id, server, QString::number(port));
}

class LandingPage : public SettingsPage {
protected:
    void SetUp() override
    {
        SettingsPage::SetUp();
        landing = std::make_unique<LandingConfig>(store);
        services.landing = landing.get();
        // A QCoro task starts running when it is called, so the count has already gone up when the
        // call returns. The lambda keeps a pointer to the fixture, which outlives the page.
        services.reapplyProfile = [this]() -> QCoro::Task<> {
            ++reapplied;
            co_return;
        };
    }
    void TearDown() override
    {
        // The base is torn down while the config still exists. In the other order services.landing
        // would dangle during that step.
        SettingsPage::TearDown();
        landing.reset();
    }

    // Writes under the config's own key but past the config, whose fields stay untouched until
    // something loads them. A failed ASSERT here leaves only this helper, not the test that called
    // it.
    void storeText(const QString& text) { ASSERT_TRUE(waitForTask(store.write(LandingConfig::kStoreKey, text))); }
    QString stored() const { return store.values().value(LandingConfig::kStoreKey); }
    // A run time that is set is what counts as a running core; without one, changes are stored but
    // not applied.
    void startCore() { container->runTimeProvider.set(1000); }

    void openPage()
    {
        // The controller and the services are installed before load(), since loading creates the
        // page that uses them. The wait at the end needs a list that was read: with a failing
        // store the list stays hidden, so that test has to build its scene by hand.
        scene = std::make_unique<PageScene>();
        installSettingsPageController(scene->engine, &state->controller);
        installSettingsPageServices(scene->engine, services);
        ASSERT_TRUE(scene->load(pageUnderLayer("import QtQuick\nimport Vantorel.Pages.Settings",
                                    "LandingProxyPage { anchors.fill: parent }"),
            u"qrc:/test/LandingPage.qml"_s, QSizeF(720, 720)));
        stack = scene->overlays;
        VT_WAIT_FOR(item(u"landingList"_s) && item(u"landingList"_s)->isVisible());
    }
    QQuickItem* editor() const
    {
        // Searches the whole stack, because a toast may lie above the sheet. A finished overlay
        // can still be on the stack while it leaves; skipping it makes null mean that the editor
        // was closed.
        for (int i = 0; i < stack->count(); ++i) {
            QQuickItem* content = stack->at(i)->content();
            if (content && content->objectName() == u"LandingProxyEditor" && !stack->at(i)->isFinished())
                return content;
        }
        return nullptr;
    }
    // The text of the toast on top, empty without one.
    QString toastText() const
    {
        QQuickItem* message = stack->top() ? findItem(stack->top()->content(), u"toastMessage"_s) : nullptr;
        return message ? message->property("text").toString() : QString();
    }
    // A tap on a toast's barrier closes it; the tests close them at once.
    void closeToasts()
    {
        // Stops at the first overlay that is not a toast, so an open editor below stays. Tests
        // call this before waiting for the same message again, as an old toast would satisfy that
        // wait at once.
        while (stack->top() && stack->top()->kind() == OverlayRoute::Kind::PanelToast)
            stack->top()->close();
        ASSERT_TRUE(waitUntilExited(stack));
    }
    // Clears the field and types the text into it with real keys.
    void typeInto(const QString& field, const QString& text)
    {
        click(field);
        QQuickItem* target = item(field);
        ASSERT_TRUE(target);
        // The keys go to the window, which passes them to the item with focus. Typed too early,
        // they would land in the field used before.
        VT_WAIT_FOR(target->hasActiveFocus());
        // Select all and delete, so the text replaces the old content instead of joining it. With
        // an empty text the field is simply left cleared.
        QTest::keyClick(&scene->window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&scene->window, Qt::Key_Backspace);
        scene->typeText(text);
    }
    // The menu's rows in order: a real click on the one at the index.
    void clickMenuRow(int index)
    {
        QList<QQuickItem*> rows;
        VT_WAIT_FOR(stack->top() && stack->top()->kind() == OverlayRoute::Kind::Popup);
        // The rows are clicked where they lie on screen, so the popup has to finish entering
        // first.
        ASSERT_TRUE(waitUntilEntered(stack->top()));
        for (QQuickItem* below : itemsBelow(stack->top()->content())) {
            if (below->objectName() == u"menuRow")
                rows.append(below);
        }
        ASSERT_GT(rows.size(), index);
        scene->click(rows.at(index));
    }
    QString fieldText(const QString& field) const { return item(field)->property("text").toString(); }

    MemorySecureStore store;
    std::unique_ptr<LandingConfig> landing;
    SettingsPageServices services;
    // Counts the reapply calls made by the page. The table test below has a counter of its own for
    // each case.
    int reapplied = 0;
};

// ---- The operations, table-driven over the model (no QML), each read back
// from the secure store.

struct OperationCase {
    const char* name;
    bool enabled;
    std::optional<const char*> activeId;
    // False means that no run time is set. The case then expects no reapply call, whatever its
    // last field says.
    bool started;
    std::function<void(LandingProxyModel&)> act;
    // The stored text after it.
    bool enabledAfter;
    std::optional<const char*> activeAfter;
    int entriesAfter;
    bool reapplied;
};

TEST_F(LandingPage, OperationsOverListStatesStoreAndReapplyAsTheyShould)
{
    // a: usable, b: port 0 (unusable), c: usable.
    const QList<LandingProxy> three = { entry(u"a"_s, u"a.example"_s, 1080), entry(u"b"_s, u"b.example"_s, 0),
        entry(u"c"_s, u"c.example"_s, 8080) };
    // The indices in the actions count within a, b, c. Removing index 0 leaves b with port 0 and c
    // with port 8080, so c is the first usable entry and takes over. Switching off while the core
    // runs is applied too, whereas changes made while the switch is off are only stored.
    const OperationCase cases[] = {
        { "remove the active first: the first usable one left takes over", true, "a", true,
            [](LandingProxyModel& m) { m.remove(0); }, true, "c", 2, true },
        { "remove an inactive entry keeps the active one", true, "c", false,
            [](LandingProxyModel& m) { m.remove(1); }, true, "c", 2, true },
        { "remove while off: no reapply", false, "a", true, [](LandingProxyModel& m) { m.remove(0); }, false, "c", 2,
            false },
        { "select an unusable entry while on: applied, and nothing is active", true, "a", true,
            [](LandingProxyModel& m) { m.select(1); }, true, "b", 3, true },
        { "select while off: stored only", false, "a", true, [](LandingProxyModel& m) { m.select(2); }, false, "c", 3,
            false },
        { "switch on with an unusable active entry takes the first usable", false, "b", true,
            [](LandingProxyModel& m) { m.setSwitch(true); }, true, "a", 3, true },
        { "switch off", true, "c", true, [](LandingProxyModel& m) { m.setSwitch(false); }, false, "c", 3, true,
            },
        { "switch on with the core stopped: applied once it starts, no toast", false, "c", false,
            [](LandingProxyModel& m) { m.setSwitch(true); }, true, "c", 3, true },
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySecureStore caseStore;
        LandingConfig config(caseStore);
        config.loaded = true;
        config.enabled = c.enabled;
        config.activeId = c.activeId ? std::optional(QString::fromUtf8(*c.activeId)) : std::nullopt;
        config.list = three;
        waitForTask(config.saveLandingConfig());
        // The config served only to write the starting state. It is emptied again so that whatever
        // the model shows must have been loaded from the store.
        config.loaded = false;
        config.enabled = false;
        config.activeId.reset();
        config.list.clear();
        // The container is shared by all the cases, so each one sets the run time itself, clearing
        // what the case before left.
        container->runTimeProvider.set(c.started ? std::optional<qint64>(5) : std::nullopt);

        int applies = 0;
        SettingsPageServices given;
        given.landing = &config;
        given.reapplyProfile = [&applies]() -> QCoro::Task<> {
            ++applies;
            co_return;
        };
        {
            // The model gets a block of its own: it is gone before the store is read back, so the
            // checks below see only what it saved.
            LandingProxyModel model;
            model.useServices(given);
            model.attach(state->controller);
            VT_WAIT_FOR(model.loaded());
            const QString before = caseStore.values().value(LandingConfig::kStoreKey);
            c.act(model);
            // A case that expects a reapply also changes the stored text, so the change can be
            // waited for. The other cases pass here at once and rely on the queued calls run next.
            VT_WAIT_FOR(caseStore.values().value(LandingConfig::kStoreKey) != before || !c.reapplied);
            // What the operation queued runs while the page lives.
            ASSERT_TRUE(runQueuedCalls());
        }
        SCOPED_TRACE(caseStore.values().value(LandingConfig::kStoreKey).toStdString());
        // A second config shares no memory with the first, so a change that was made but never
        // saved would fail here.
        LandingConfig reread(caseStore);
        waitForTask(reread.loadLandingConfig());
        EXPECT_EQ(reread.enabled, c.enabledAfter);
        EXPECT_EQ(reread.activeId, c.activeAfter ? std::optional(QString::fromUtf8(*c.activeAfter)) : std::nullopt);
        EXPECT_EQ(reread.list.size(), c.entriesAfter);
        // The condition groups as (reapplied and started). The last case is marked as reapplied
        // but has no running core, so it expects 0 calls.
        EXPECT_EQ(applies, c.reapplied && c.started ? 1 : 0);
    }
}

TEST(LandingOperations, RemovingTheLastUsableEntryTurnsTheProxyOff)
{
    MemorySecureStore store;
    LandingConfig config(store);
    config.enabled = true;
    config.activeId = u"a"_s;
    // The second entry has a valid port, but its server is only spaces, which counts as empty.
    // Once a is removed, one entry is left and none can take over, so both the switch and the
    // active id are cleared.
    config.list = { entry(u"a"_s, u"a.example"_s, 1080), entry(u"b"_s, u"  "_s, 80) };
    // True tells the caller that there is something to apply, here that the proxy went off.
    EXPECT_TRUE(removeLandingEntry(config, u"a"_s));
    EXPECT_FALSE(config.enabled);
    EXPECT_FALSE(config.activeId);
    EXPECT_EQ(config.list.size(), 1);

    // The first entry added while none is active becomes active; with the
    // switch off nothing is applied.
    LandingConfig fresh(store);
    // False is no failure: the entry was added, but with the switch off there is nothing to apply.
    // The second entry, y, does not displace x, which is already active.
    EXPECT_FALSE(addLandingEntry(fresh, entry(u"x"_s, u"x.example"_s, 1)));
    EXPECT_EQ(fresh.activeId, u"x"_s);
    EXPECT_FALSE(addLandingEntry(fresh, entry(u"y"_s, u"y.example"_s, 1)));
    EXPECT_EQ(fresh.activeId, u"x"_s);
    // Turning on without a usable entry is refused and leaves it off.
    LandingConfig unusable(store);
    unusable.list = { entry(u"z"_s, u""_s, 80) };
    // The empty optional marks the refusal and is distinct from an answer on whether to apply.
    EXPECT_EQ(switchLanding(unusable, true), std::nullopt);
    EXPECT_FALSE(unusable.enabled);
}

TEST(LandingOperations, TheFormTrimsTheNameAndServerAndChecksThePort)
{
    struct Case {
        const char* port;
        bool accepted;
    };
    // Both ends of the range are tried from each side: 0 and 65536 fail, 1 and 65535 pass. Spaces
    // around the number are dropped, so " 8080 " passes, but the rest must be a number as a whole,
    // which "80a" is not.
    const Case ports[] = { { "0", false }, { "65536", false }, { "", false }, { " ", false }, { "1", true },
        { "65535", true }, { " 8080 ", true }, { "80a", false }, { "-1", false } };
    for (const Case& c : ports) {
        LandingForm form;
        form.server = u"h.example"_s;
        form.port = QString::fromUtf8(c.port);
        const LandingFormResult result = landingEntryFromForm(form, std::nullopt, u"1"_s);
        // A result holds either an entry or an error key, never both in these cases.
        EXPECT_EQ(result.entry.has_value(), c.accepted) << c.port;
        EXPECT_EQ(result.errorKey, c.accepted ? QString() : u"landingPortInvalid"_s) << c.port;
    }
    LandingForm form;
    form.name = u"  Home  "_s;
    form.server = u"  "_s;
    form.port = u"1080"_s;
    EXPECT_EQ(landingEntryFromForm(form, std::nullopt, u"1"_s).errorKey, u"landingServerEmpty"_s);
    form.server = u" h.example "_s;
    form.username = u" me "_s;
    form.password = u" pw "_s;
    form.type = LandingProxyType::http;
    // Given the id of an existing entry, the form keeps it: the result has id 42 and the id
    // offered for a new entry goes unused.
    const std::optional<LandingProxy> saved = landingEntryFromForm(form, u"42"_s, u"new"_s).entry;
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, u"42"_s);
    EXPECT_EQ(saved->name, u"Home"_s);
    EXPECT_EQ(saved->server, u"h.example"_s);
    // Spaces in the user name and password are kept, unlike those around the name and server,
    // because they can be part of the credentials.
    EXPECT_EQ(saved->username, u" me "_s);
    EXPECT_EQ(saved->password, u" pw "_s);
    EXPECT_EQ(saved->type, LandingProxyType::http);
    // Port 0 opens as an empty field rather than as a zero.
    EXPECT_EQ(landingFormOf(entry(u"1"_s, u"h"_s, 0)).port, QString());
}

// ---- The page.

TEST_F(LandingPage, OpeningSwitchesOffAnEnabledSettingWithoutAUsableEntry)
{
    // The switch is on but the only entry has port 0, so opening the page has nothing it could
    // use.
    storeText(uR"({"enabled":true,"activeId":"b","list":[)"_s + storedEntry(u"b"_s, u"b.example"_s, 0) + u"]}"_s);
    openPage();
    EXPECT_FALSE(item(u"landingSwitch"_s)->property("value").toBool());
    // The screen and the store are checked apart, since the clean-up must also be saved. The
    // prefix match relies on the order in which the keys are written.
    VT_WAIT_FOR(stored().startsWith(uR"({"enabled":false,"activeId":null,)"_s));
    EXPECT_EQ(reapplied, 0);
}

TEST_F(LandingPage, AStoreThatCannotBeReadShowsWhyAndOverwritesNothing)
{
    storeText(uR"({"enabled":true,"activeId":"a","list":[)"_s + storedEntry(u"a"_s, u"a.example"_s, 1080) + u"]}"_s);
    const QString before = stored();
    // The failure starts only after the text is stored, so there is real content that a wrong save
    // could destroy.
    store.setFailing(true);
    scene = std::make_unique<PageScene>();
    installSettingsPageController(scene->engine, &state->controller);
    installSettingsPageServices(scene->engine, services);
    ASSERT_TRUE(scene->load(pageUnderLayer("import QtQuick\nimport Vantorel.Pages.Settings",
                                "LandingProxyPage { anchors.fill: parent }"),
        u"qrc:/test/LandingPage.qml"_s, QSizeF(720, 720)));
    stack = scene->overlays;
    VT_WAIT_FOR(item(u"readFailedText"_s)->isVisible());
    EXPECT_FALSE(item(u"landingList"_s)->isVisible());
    EXPECT_FALSE(landing->loaded);
    // The store works again before the queued calls run. A save still waiting would now succeed
    // and show up in the comparison, instead of being hidden by the failing store.
    store.setFailing(false);
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(stored(), before);
}

TEST_F(LandingPage, TheEditorAddsAnEntryThatBecomesActiveAndRefusesBadFields)
{
    openPage();
    EXPECT_TRUE(item(u"landingEmpty"_s)->isVisible());
    click(u"landingAddButton"_s);
    VT_WAIT_FOR(editor() != nullptr);
    EXPECT_EQ(item(u"editorTitle"_s)->property("text").toString(), u"Add landing proxy"_s);
    EXPECT_TRUE(item(u"type_socks5"_s)->property("checked").toBool());

    // No server: the sheet stays, and the error toast says why.
    click(u"saveButton"_s);
    VT_WAIT_FOR(toastText() == u"Please enter the server address"_s);
    closeToasts();
    ASSERT_TRUE(editor());
    typeInto(u"serverField"_s, u"  exit.example  "_s);
    // All three bad ports give the same message, so each toast is closed before the next try. The
    // empty string clears the field and types nothing.
    for (const QString& port : { u"0"_s, u"65536"_s, QString() }) {
        typeInto(u"portField"_s, port);
        click(u"saveButton"_s);
        VT_WAIT_FOR(toastText() == u"Please enter a valid port (1-65535)"_s);
        closeToasts();
        ASSERT_TRUE(editor()) << port.toStdString();
    }
    // Letters never reach the port field.
    typeInto(u"portField"_s, u"8a0"_s);
    EXPECT_EQ(fieldText(u"portField"_s), u"80"_s);
    typeInto(u"portField"_s, u"65535"_s);
    typeInto(u"nameField"_s, u"  Home  "_s);
    typeInto(u"usernameField"_s, u" me"_s);
    typeInto(u"passwordField"_s, u"pw "_s);
    // Echo mode 2 is Password in Qt Quick's TextInput, and 0, after the click on the eye, is
    // Normal.
    EXPECT_EQ(item(u"passwordField"_s)->property("echoMode").toInt(), 2) << "hidden by default";
    click(u"passwordEye"_s);
    VT_WAIT_FOR(item(u"passwordField"_s)->property("echoMode").toInt() == 0);
    click(u"type_http"_s);
    saveScreenshot(scene->window, u"landing-editor.png"_s);
    click(u"saveButton"_s);
    VT_WAIT_FOR(editor() == nullptr);

    VT_WAIT_FOR(item(u"landingTile_0"_s) != nullptr);
    QQuickItem* tile = item(u"landingTile_0"_s);
    EXPECT_EQ(tile->property("title").toString(), u"Home"_s);
    EXPECT_EQ(tile->property("address").toString(), u"exit.example:65535"_s);
    EXPECT_EQ(tile->property("typeLabel").toString(), u"HTTP"_s);
    EXPECT_TRUE(tile->property("isActive").toBool()) << "the first entry becomes the active one";
    // A tile is highlighted only when it is the active one and the switch is on; here just the
    // first holds.
    EXPECT_FALSE(tile->property("highlighted").toBool()) << "the switch is off";
    // The tile and the saved text are waited for separately, as the tile may show before the write
    // is done.
    VT_WAIT_FOR(stored().contains(u"exit.example"_s));
    const Json json = Json::parse(stored().toStdString());
    EXPECT_EQ(json["enabled"], false);
    EXPECT_EQ(json["list"][0]["name"], "Home");
    EXPECT_EQ(json["list"][0]["username"], " me");
    EXPECT_EQ(json["list"][0]["password"], "pw ");
    EXPECT_EQ(json["list"][0]["type"], "http");
    // The id is made while saving and not known here, so the two places that hold it are compared
    // with each other.
    EXPECT_EQ(json["activeId"], json["list"][0]["id"]);
    EXPECT_EQ(reapplied, 0) << "off: nothing to apply";
}

TEST_F(LandingPage, TheSwitchAndTheTileMenuWorkOnARunningCore)
{
    storeText(uR"({"enabled":false,"activeId":"a","list":[)"_s + storedEntry(u"a"_s, u"a.example"_s, 1080) + u","_s
        + storedEntry(u"b"_s, u"b.example"_s, 2080) + u"]}"_s);
    // Set before the page opens, so each change below is applied: the count goes to 1 for the
    // switch, 2 for the tile and 3 for the deletion.
    startCore();
    openPage();
    click(u"landingSwitch"_s);
    VT_WAIT_FOR(reapplied == 1);
    VT_WAIT_FOR(item(u"landingTile_0"_s)->property("highlighted").toBool());
    VT_WAIT_FOR(toastText() == u"Landing proxy switched, applying"_s);
    saveScreenshot(scene->window, u"landing-page.png"_s);
    closeToasts();

    // A tap on the second tile selects it.
    click(u"landingTile_1"_s);
    VT_WAIT_FOR(reapplied == 2);
    closeToasts();
    EXPECT_TRUE(item(u"landingTile_1"_s)->property("highlighted").toBool());
    EXPECT_FALSE(item(u"landingTile_0"_s)->property("isActive").toBool());

    // Edit through the menu: the editor opens filled; Cancel changes nothing.
    closeToasts();
    const QString before = stored();
    // Both tiles have a button of this name and the first match is clicked; the server a.example
    // below shows that it was the first tile's. In the menu, row 0 edits and row 1 deletes.
    click(u"tileMenuButton"_s);
    clickMenuRow(0);
    VT_WAIT_FOR(editor() != nullptr);
    EXPECT_EQ(item(u"editorTitle"_s)->property("text").toString(), u"Edit landing proxy"_s);
    EXPECT_EQ(fieldText(u"serverField"_s), u"a.example"_s);
    EXPECT_EQ(fieldText(u"portField"_s), u"1080"_s);
    for (const auto& [field, label] : { std::pair { u"serverField"_s, u"Server address"_s }, std::pair { u"portField"_s, u"Port"_s } }) {
        QQuickItem* shown = findItem(item(field), u"fieldLabel"_s);
        ASSERT_TRUE(shown) << field.toStdString();
        EXPECT_TRUE(shown->isVisible() && shown->property("text").toString().startsWith(label)) << field.toStdString();
    }
    click(u"cancelButton"_s);
    VT_WAIT_FOR(editor() == nullptr);
    EXPECT_EQ(stored(), before);

    // Delete the active one through its menu: the first usable one left takes over.
    QList<QQuickItem*> menus;
    // Gathers the buttons of both tiles to reach the second one, which a search by name would not
    // give. That tile holds b, the active entry since the tap above.
    for (QQuickItem* below : itemsBelow(scene->root.get())) {
        if (below->objectName() == u"tileMenuButton")
            menus.append(below);
    }
    ASSERT_EQ(menus.size(), 2);
    scene->click(menus[1]);
    clickMenuRow(1);
    VT_WAIT_FOR(!item(u"landingTile_1"_s));
    VT_WAIT_FOR(reapplied == 3);
    VT_WAIT_FOR(toastText() == u"Landing proxy switched, applying"_s);
    EXPECT_TRUE(item(u"landingTile_0"_s)->property("highlighted").toBool());
    // Deleting the active entry moves the choice to a and leaves the switch on, since a is usable.
    VT_WAIT_FOR(stored().startsWith(uR"({"enabled":true,"activeId":"a",)"_s));
}

} // namespace
