// The network page offscreen: its rows show and write their one field (saved
// to a real preferences file), the stack choice, and the bypass list editor
// with its add, edit, delete, reset and leave flows.
#include "AwaitTask.h"
#include "ItemTree.h"
#include "PageHarness.h"
#include "TempHome.h"
#include "WaitFor.h"

#include "components/ComponentsModule.h"
#include "components/KeyValueDialogModel.h"
#include "components/MessageDialogModel.h"
#include "components/OptionsDialogModel.h"
#include "components/OverlayStack.h"
#include "l10n/Locale.h"
#include "l10n/MessageRegistry.h"
#include "model/config/Tun.h"
#include "pages/settings/ListInputModel.h"
#include "pages/settings/NetworkSettingsModel.h"
#include "store/NetworkWriters.h"
#include "store/AppController.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The state each test starts from. It is also the reference to compare with afterwards: a fresh
// call gives the same values, so a writer that drops a neighbouring field is noticed.
Config startConfig()
{
    Config config;
    // Fields the rows must keep as they are.
    config.patchClashConfig.tun.device = u"utun9"_s;
    config.patchClashConfig.tun.dnsHijack = { u"any:53"_s, u"tcp://any:53"_s };
    config.patchClashConfig.tun.routeAddress = { u"10.0.0.0/8"_s };
    config.patchClashConfig.mixedPort = 7777;
    // These two domains are the list the bypass editor opens with in most of its tests.
    config.networkProps.bypassDomain = { u"a.com"_s, u"b.com"_s };
    config.vpnProps.ipv6 = true;
    return config;
}

// Loads the real view over a state that saves into a temporary home. Reading that file back lets a
// test tell a value that was only shown from one that was saved.
class NetworkPage : public TempHome {
protected:
    void SetUp() override
    {
        // The temporary home must exist first, since the state is given its path.
        TempHome::SetUp();
        state = std::make_unique<StoredPageState>(home(), makeStartupAppState(13, Brightness::light), startConfig());
        container = &state->container;
        scene = std::make_unique<PageScene>();
        installSettingsPageController(scene->engine, &state->controller);
        // The two VPN items are not part of the view, so they are placed in a row below it, at y
        // 600 in a window 720 high. There they stay visible and can take real clicks.
        ASSERT_TRUE(scene->load(pageUnderLayer("import QtQuick\nimport Vantorel.Pages.Settings", R"(
        NetworkSettingsView { objectName: "view"; width: 720; height: 600 }
        Row {
            y: 600
            VpnItem { objectName: "vpnItem"; width: 360 }
            VpnSystemProxyItem { objectName: "vpnSystemProxyItem"; width: 360 }
        })"),
            u"qrc:/test/NetworkPage.qml"_s, QSizeF(720, 720)));
        stack = scene->overlays;
        ASSERT_TRUE(stack);
    }

    void TearDown() override
    {
        // The scene goes first because its engine was given a pointer to the controller inside the
        // state. The home goes last, after the state that saves into it.
        scene.reset();
        state.reset();
        TempHome::TearDown();
    }

    // By the visual tree: the section cards make their rows with their own repeaters.
    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        // Depth first, and the starting item counts too, so the first match in visual order is
        // returned.
        if (from->objectName() == name)
            return from;
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }

    QQuickItem* item(const QString& name) const
    {
        // findChild() follows QObject parents and can miss an item that has only a visual parent,
        // as a repeater's rows do. The second search follows the visual tree instead.
        QQuickItem* found = scene->root->findChild<QQuickItem*>(name);
        if (!found)
            found = find(scene->root.get(), name);
        // A miss is recorded as a failure but still returned as null, so callers that go on to use
        // the item check it themselves.
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }

    // A real click in the middle of the item.
    void click(QQuickItem* target)
    {
        ASSERT_TRUE(target);
        // Layouts settle (polish) on the next frame.
        ASSERT_TRUE(waitUntilSettled(target));
        scene->click(target);
    }

    // What the preferences file holds once the configuration is saved.
    Config savedConfig() { return state->savedConfig(); }

    Config current() const
    {
        // Copies only the three records that the rows write. The other parts stay at their
        // defaults, so the result is compared record by record and not as a whole configuration.
        Config config;
        config.networkProps = container->networkSettingProvider.value();
        config.patchClashConfig = container->patchClashConfigProvider.value();
        config.vpnProps = container->vpnSettingProvider.value();
        return config;
    }

    template <class T> T* topModel() const
    {
        // Null when the stack is empty and also when the top overlay has a model of another type.
        // Tests use the second case to wait until a dialog has gone and the page is on top again.
        return stack->top() ? qobject_cast<T*>(stack->top()->model()) : nullptr;
    }
    QQuickItem* topContent() const { return stack->top() ? stack->top()->content() : nullptr; }

    std::unique_ptr<StoredPageState> state;
    std::unique_ptr<PageScene> scene;
    // Both pointers are borrowed, from the state and the scene, and are valid only between SetUp()
    // and TearDown().
    ProviderContainer* container = nullptr;
    OverlayStack* stack = nullptr;
};

struct SwitchRow {
    const char* name;
    QString title;
    QString subtitle;
    // Picks the one flag the row stands for. The same function is applied to the live
    // configuration and to the one read from the file.
    std::function<bool(const Config&)> field;
};

TEST_F(NetworkPage, EachSwitchRowFlipsOnlyItsFieldByTapAndBySwitchAndSavesIt)
{
    // Two rows share the title "System proxy" but write different records, one in the network
    // settings and one in the VPN settings. Only the field function tells them apart.
    const SwitchRow rows[] = {
        { "systemProxyItem", u"System proxy"_s, u"Attach HTTP proxy to VpnService"_s,
            [](const Config& c) { return c.networkProps.systemProxy; } },
        { "tunItem", u"TUN"_s, u"only effective in administrator mode"_s,
            [](const Config& c) { return c.patchClashConfig.tun.enable; } },
        { "autoSetSystemDnsItem", u"Auto set system DNS"_s, QString(),
            [](const Config& c) { return c.networkProps.autoSetSystemDns; } },
        { "vpnItem", u"VPN"_s, u"Auto routes all system traffic through VpnService"_s,
            [](const Config& c) { return c.vpnProps.enable; } },
        { "vpnSystemProxyItem", u"System proxy"_s, u"Attach HTTP proxy to VpnService"_s,
            [](const Config& c) { return c.vpnProps.systemProxy; } },
    };
    for (const SwitchRow& row : rows) {
        SCOPED_TRACE(row.name);
        QQuickItem* rowItem = item(QString::fromLatin1(row.name));
        ASSERT_TRUE(rowItem);
        EXPECT_EQ(rowItem->property("title").toString(), row.title);
        EXPECT_EQ(rowItem->property("subtitle").toString(), row.subtitle);
        // The rows run one after another on the same page, so each must leave the configuration as
        // it found it. This copy is what the second click has to restore.
        const Config before = current();
        // The starting value is read and not assumed, so the checks hold for a flag that is on by
        // default as well as for one that is off.
        const bool start = row.field(before);

        // A tap on the title flips the field, as the switch does.
        click(rowItem);
        Config after = current();
        EXPECT_EQ(row.field(after), !start);
        EXPECT_EQ(rowItem->property("value").toBool(), !start);
        EXPECT_EQ(rowItem->findChild<QQuickItem*>(u"rowSwitch"_s)->property("checked").toBool(), !start);
        // Read from the preferences file, so a flip that reached only the providers would fail
        // here.
        EXPECT_EQ(row.field(savedConfig()), !start);

        // Nothing else changed: flipping back restores the record exactly.
        click(rowItem->findChild<QQuickItem*>(u"rowSwitch"_s));
        EXPECT_EQ(current().networkProps, before.networkProps);
        EXPECT_EQ(current().patchClashConfig, before.patchClashConfig);
        EXPECT_EQ(current().vpnProps, before.vpnProps);
        EXPECT_EQ(rowItem->property("value").toBool(), start);
    }
    const Config saved = savedConfig();
    // Two flips for each row cancel out, so the file must again hold the starting records, with
    // the TUN device, DNS hijack and route entries intact.
    EXPECT_EQ(saved.patchClashConfig.tun, startConfig().patchClashConfig.tun);
    EXPECT_EQ(saved.vpnProps, startConfig().vpnProps);
}

// Each row sits in a card of its section, under the section's header.
TEST_F(NetworkPage, RowsSitInTheirSectionCards)
{
    // The VPN items are left out: the test scene puts them in a plain row and not in a section
    // card.
    for (const char* name : { "systemProxyItem", "bypassDomainItem", "tunItem", "autoSetSystemDnsItem", "stackModeItem" }) {
        SCOPED_TRACE(name);
        QQuickItem* row = item(QString::fromLatin1(name));
        ASSERT_TRUE(row);
        QQuickItem* card = row->parentItem();
        while (card && card->objectName() != u"sectionCard")
            card = card->parentItem();
        ASSERT_TRUE(card) << "a row outside its card";
        // Equal widths show that the row fills its card from edge to edge.
        EXPECT_EQ(row->width(), card->width());
    }
}

TEST_F(NetworkPage, RowsShowWritesMadeElsewhereThroughTheSharedWriters)
{
    QQuickItem* systemProxy = item(u"systemProxyItem"_s);
    QQuickItem* tun = item(u"tunItem"_s);
    // The signal is named by text, which also works for a property declared in QML, where no C++
    // member pointer exists.
    QSignalSpy tunRedraws(tun, SIGNAL(valueChanged()));
    // The dashboard's button writes through the same function.
    container->networkSettingProvider.updateState(copyNetworkPropsWithSystemProxy(true));
    // Checked without waiting: the row follows the provider during the update itself.
    EXPECT_TRUE(systemProxy->property("value").toBool());
    // Only the changed row redraws.
    EXPECT_EQ(tunRedraws.count(), 0);
    container->patchClashConfigProvider.updateStateUnlessNull(copyConfigWithTunEnable(true));
    EXPECT_TRUE(tun->property("value").toBool());
    EXPECT_EQ(tunRedraws.count(), 1);
    container->vpnSettingProvider.updateState(copyVpnPropsWithEnable(true));
    EXPECT_TRUE(item(u"vpnItem"_s)->property("value").toBool());
    // The writer changes one flag in a copy of the record, so ipv6 from the starting configuration
    // survives.
    EXPECT_EQ(container->vpnSettingProvider.value().ipv6, true);
}

TEST_F(NetworkPage, StackModeStoresTheChoiceWhileTheCoreStillGetsMixed)
{
    QQuickItem* row = item(u"stackModeItem"_s);
    EXPECT_EQ(row->property("title").toString(), u"Stack mode"_s);
    EXPECT_EQ(row->property("subtitle").toString(), u"mixed"_s);

    click(row);
    auto* dialog = topModel<OptionsDialogModel>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), u"Stack mode"_s);
    EXPECT_EQ(dialog->labels(), (QStringList { u"gvisor"_s, u"system"_s, u"mixed"_s }));
    // The index follows the order of the labels: mixed is the third, so 2, and the choice of 0
    // below is gvisor.
    EXPECT_EQ(dialog->currentIndex(), 2);
    dialog->choose(0);
    VT_WAIT_FOR(row->property("subtitle").toString() == u"gvisor"_s);
    const Tun stored = container->patchClashConfigProvider.value().tun;
    EXPECT_EQ(stored.stack, TunStack::gvisor);
    EXPECT_EQ(stored.device, u"utun9"_s);
    // The mode is replaced only when the TUN settings are prepared for the core. The stored choice
    // stays gvisor, although the core is given mixed.
    EXPECT_EQ(tunForRouteMode(stored, RouteMode::config).stack, TunStack::mixed);
    EXPECT_EQ(savedConfig().patchClashConfig.tun.stack, TunStack::gvisor);

    // Dismissed without a choice: nothing is written.
    VT_WAIT_FOR(stack->count() == 0);
    click(row);
    ASSERT_TRUE(topModel<OptionsDialogModel>());
    EXPECT_EQ(topModel<OptionsDialogModel>()->currentIndex(), 0);
    stack->top()->dismiss();
    VT_WAIT_FOR(stack->count() == 0);
    EXPECT_EQ(container->patchClashConfigProvider.value().tun.stack, TunStack::gvisor);
}

// Adds access to the editor page. Its working list is separate from the stored one: edits change
// only the former, and leaving the page writes it to the provider.
class BypassEditor : public NetworkPage {
protected:
    // Opens the editor from the row and gives its working list.
    ListInputModel* open()
    {
        click(item(u"bypassDomainItem"_s));
        QQuickItem* page = topContent();
        // This function returns a value, so ASSERT cannot be used in it. It records the failure
        // and gives null, which the tests then assert on.
        EXPECT_TRUE(page);
        if (!page)
            return nullptr;
        EXPECT_EQ(page->objectName(), u"bypassDomainEditor"_s);
        EXPECT_EQ(stack->top()->kind(), OverlayRoute::Kind::Page);
        // The page slides in; taps land once it is in place.
        EXPECT_TRUE(QTest::qWaitFor([page] { return page->mapToScene(QPointF(0, 0)).x() == 0; }, 2000));
        // The list belongs to the open page, so the pointer must not be used once that page has
        // gone.
        return page->property("editor").value<ListInputModel*>();
    }
    QQuickItem* inPage(const QString& name) const
    {
        // The page of the editor, also while a dialog lies above it.
        for (int i = stack->count() - 1; i >= 0; --i) {
            if (stack->at(i)->kind() == OverlayRoute::Kind::Page)
                return findItem(stack->at(i)->content(), name);
        }
        return nullptr;
    }
    bool shown(const QString& name) const
    {
        // An item that does not exist and one that is hidden both count as not shown.
        QQuickItem* found = inPage(name);
        return found && found->isVisible();
    }
    // Types into the add/edit dialog on top and confirms.
    void confirmValue(const QString& text)
    {
        // Does not wait for the dialog to close, because a refused value leaves it open with its
        // error. Tests that expect success wait for the change themselves.
        auto* dialog = topModel<KeyValueDialogModel>();
        ASSERT_TRUE(dialog);
        dialog->editValue(text);
        dialog->confirm();
    }
    void back() { click(inPage(u"backButton"_s)); }
    // The list in the provider, which stays as it was while the editor is open.
    QStringList stored() const { return container->networkSettingProvider.value().bypassDomain; }
};

TEST_F(BypassEditor, AddRefusesADuplicateThenAppendsAndLeavingWritesTheList)
{
    ListInputModel* editor = open();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->items(), (QStringList { u"a.com"_s, u"b.com"_s }));
    EXPECT_TRUE(shown(u"addButton"_s));
    // Reset is offered only once the working list differs from the one the editor opened with.
    EXPECT_FALSE(shown(u"resetButton"_s));
    EXPECT_EQ(inPage(u"title"_s)->property("text").toString(), u"Bypass domain"_s);

    click(inPage(u"addButton"_s));
    auto* dialog = topModel<KeyValueDialogModel>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), u"Add"_s);
    EXPECT_FALSE(dialog->hasKey());
    EXPECT_EQ(dialog->valueLabel(), u"Value"_s);
    // Three tries on one dialog: a value already in the list and an empty one are both refused and
    // leave it open, then a new one is accepted. The pointer stays usable because the dialog has
    // not closed in between.
    confirmValue(u"a.com"_s);
    EXPECT_EQ(dialog->valueError(), u"Current Value already exists"_s);
    EXPECT_FALSE(dialog->closed());
    confirmValue(QString());
    EXPECT_FALSE(dialog->closed());
    confirmValue(u"*.local"_s);
    VT_WAIT_FOR(editor->items().size() == 3);
    EXPECT_EQ(editor->items().last(), u"*.local"_s);
    EXPECT_TRUE(shown(u"resetButton"_s));
    // The page writes nothing itself.
    EXPECT_EQ(stored(), (QStringList { u"a.com"_s, u"b.com"_s }));

    // The dialog must leave first, as it lies over the back button.
    VT_WAIT_FOR(topModel<KeyValueDialogModel>() == nullptr);
    back();
    // Going back is what writes the list, so the third domain reaches the provider only now.
    VT_WAIT_FOR(stored().size() == 3);
    EXPECT_EQ(stored(), (QStringList { u"a.com"_s, u"b.com"_s, u"*.local"_s }));
    EXPECT_EQ(savedConfig().networkProps.bypassDomain, stored());
    EXPECT_EQ(item(u"bypassDomainItem"_s)->property("subtitle").toString(),
        u"Only takes effect when the system proxy is enabled"_s);
}

TEST_F(BypassEditor, EditKeepsItsOwnValueAndReplacesInPlace)
{
    ListInputModel* editor = open();
    ASSERT_TRUE(editor);
    editor->edit(u"a.com"_s);
    auto* dialog = topModel<KeyValueDialogModel>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), u"Edit"_s);
    EXPECT_EQ(dialog->valueText(), u"a.com"_s);
    // Confirming the edited value unchanged is accepted and changes nothing.
    dialog->confirm();
    VT_WAIT_FOR(topModel<KeyValueDialogModel>() == nullptr);
    EXPECT_FALSE(editor->hasChanges());
    EXPECT_FALSE(shown(u"resetButton"_s));

    editor->edit(u"a.com"_s);
    // Here the value belongs to another row, so it does count as a duplicate.
    confirmValue(u"b.com"_s);
    EXPECT_EQ(topModel<KeyValueDialogModel>()->valueError(), u"Current Value already exists"_s);
    confirmValue(u"c.com"_s);
    VT_WAIT_FOR(editor->items().first() == u"c.com"_s);
    // The new value takes index 0, where a.com was, and is not appended.
    EXPECT_EQ(editor->items(), (QStringList { u"c.com"_s, u"b.com"_s }));

    // A dismissed dialog changes nothing.
    VT_WAIT_FOR(topModel<KeyValueDialogModel>() == nullptr);
    editor->edit(u"b.com"_s);
    ASSERT_TRUE(topModel<KeyValueDialogModel>());
    stack->top()->dismiss();
    VT_WAIT_FOR(topModel<KeyValueDialogModel>() == nullptr);
    EXPECT_EQ(editor->items(), (QStringList { u"c.com"_s, u"b.com"_s }));
}

TEST_F(BypassEditor, SelectionDeletesAndBackFirstOnlyClearsIt)
{
    ListInputModel* editor = open();
    ASSERT_TRUE(editor);
    // The rows share this name; the first match belongs to a.com, as the selection below confirms.
    QQuickItem* firstCheckbox = inPage(u"rowCheckbox"_s);
    click(firstCheckbox);
    EXPECT_EQ(editor->selection(), QStringList { u"a.com"_s });
    EXPECT_TRUE(shown(u"deleteButton"_s));
    EXPECT_TRUE(shown(u"selectAllButton"_s));
    EXPECT_FALSE(shown(u"addButton"_s));
    EXPECT_FALSE(shown(u"resetButton"_s));

    // In selection mode a tap on a row selects instead of editing.
    editor->toggleSelected(u"b.com"_s);
    // With a selection, the first press only ends selection mode. The count of 1 shows that the
    // page is still open.
    back();
    EXPECT_TRUE(editor->selection().isEmpty());
    EXPECT_EQ(stack->count(), 1);

    // Selects both rows when not all are selected, and clears the selection when all are.
    editor->toggleAllSelected();
    EXPECT_EQ(editor->selection().size(), 2);
    editor->toggleAllSelected();
    EXPECT_TRUE(editor->selection().isEmpty());

    editor->toggleSelected(u"a.com"_s);
    click(inPage(u"deleteButton"_s));
    // Deleting also empties the selection, which ends selection mode. The next press on back
    // therefore leaves the page and writes the list.
    EXPECT_EQ(editor->items(), QStringList { u"b.com"_s });
    EXPECT_FALSE(editor->selectionMode());
    EXPECT_EQ(stack->count(), 1);

    back();
    VT_WAIT_FOR(stack->count() == 0);
    EXPECT_EQ(stored(), QStringList { u"b.com"_s });
}

TEST_F(BypassEditor, ResetAsksAndOnlyAConfirmationRestoresTheStartingList)
{
    ListInputModel* editor = open();
    ASSERT_TRUE(editor);
    // Leaves only b.com in the working list, a difference that makes the reset button appear.
    editor->toggleSelected(u"a.com"_s);
    editor->deleteSelected();
    ASSERT_TRUE(shown(u"resetButton"_s));

    click(inPage(u"resetButton"_s));
    auto* ask = topModel<MessageDialogModel>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->message(), u"The current page has changes. Are you sure you want to reset?"_s);
    // Closing with false is a refusal, so the deletion stays. Closing with true, further down,
    // brings a.com back at its old place.
    stack->top()->close(false);
    VT_WAIT_FOR(topModel<MessageDialogModel>() == nullptr);
    EXPECT_EQ(editor->items(), QStringList { u"b.com"_s });

    click(inPage(u"resetButton"_s));
    ASSERT_TRUE(topModel<MessageDialogModel>());
    stack->top()->close(true);
    VT_WAIT_FOR(editor->items().size() == 2);
    EXPECT_EQ(editor->items(), (QStringList { u"a.com"_s, u"b.com"_s }));
    // The list equals the starting one again, so there is nothing left to reset.
    EXPECT_FALSE(shown(u"resetButton"_s));
}

// A change of language relabels the page below, the editor page and the
// dialog above it, all of them alive.
TEST_F(BypassEditor, PageEditorAndDialogFollowALanguageChange)
{
    ListInputModel* editor = open();
    ASSERT_TRUE(editor);
    click(inPage(u"addButton"_s));
    QQuickItem* dialog = topContent();
    ASSERT_TRUE(topModel<KeyValueDialogModel>() && dialog);
    // Reads the titles anew on each call. Items without a title property are skipped, as they
    // would add empty strings to the list.
    const auto texts = [&] {
        QStringList out;
        for (QQuickItem* header : itemsBelow(item(u"view"_s))) {
            if (header->metaObject()->indexOfProperty("title") >= 0)
                out << header->property("title").toString();
        }
        return out;
    };
    const auto textOf = [](QQuickItem* at) { return at ? at->property("text").toString() : QString(); };
    EXPECT_TRUE(texts().contains(u"Options"_s));
    EXPECT_EQ(textOf(findItem(dialog, u"confirm"_s)), u"Confirm"_s);

    // The registry is global to the process, so the language is set back to English below. Left in
    // Japanese, it would break later tests that compare English texts.
    l10n::MessageRegistry::global().loadAppLocalizations(*l10n::parseLocaleText(u"ja"_s));
    const QStringList shown = texts();
    for (const QString& title : { u"システム"_s, u"システムプロキシ"_s, u"バイパスドメイン"_s, u"オプション"_s, u"スタックモード"_s })
        EXPECT_TRUE(shown.contains(title)) << title.toStdString() << " in " << shown.join(u", "_s).toStdString();
    EXPECT_EQ(item(u"bypassDomainItem"_s)->property("subtitle").toString(), u"システムプロキシが有効なときのみ有効"_s);
    EXPECT_EQ(textOf(inPage(u"addButton"_s)), u"追加"_s);
    // The same dialog item as before the change, so its label was updated in place and the dialog
    // was not made again.
    EXPECT_EQ(textOf(findItem(dialog, u"confirm"_s)), u"確認"_s);
    l10n::MessageRegistry::global().loadAppLocalizations(*l10n::parseLocaleText(u"en"_s));
    EXPECT_EQ(textOf(findItem(dialog, u"confirm"_s)), u"Confirm"_s);
    EXPECT_TRUE(texts().contains(u"Stack mode"_s));
}

TEST_F(BypassEditor, LeavingWithoutEditsWritesAnEqualList)
{
    auto* model = item(u"bypassDomainItem"_s)->findChild<NetworkSettingsModel*>();
    ASSERT_TRUE(model);
    // The spy is set up before the editor opens, so it sees any change signal from opening to
    // leaving.
    QSignalSpy redraws(model, &NetworkSettingsModel::bypassDomainChanged);
    ASSERT_TRUE(open());
    back();
    VT_WAIT_FOR(stack->count() == 0);
    EXPECT_EQ(stored(), (QStringList { u"a.com"_s, u"b.com"_s }));
    // Leaving writes the list even without edits, but an equal list causes no change signal, so
    // the row is not redrawn.
    EXPECT_EQ(redraws.count(), 0);
}

TEST_F(BypassEditor, AnEmptyListShowsNoDataAndOneItemIsRoundedBothEnds)
{
    // Cleared before the editor opens, because it takes its working list from the provider at that
    // point.
    container->networkSettingProvider.updateState([](NetworkProps p) {
        p.bypassDomain.clear();
        return p;
    });
    ListInputModel* editor = open();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(shown(u"emptyState"_s));
    EXPECT_EQ(inPage(u"emptyState"_s)->property("text").toString(), u"No data"_s);
    // No old value means that this one is added, not swapped for another. It goes straight to the
    // list, without the dialog.
    editor->applyValue(std::nullopt, u"only.example"_s);
    VT_WAIT_FOR(!shown(u"emptyState"_s));
    QQuickItem* row = inPage(u"editorRow"_s);
    ASSERT_TRUE(row);
    // A single row is both first and last, so it needs rounding at the top and at the bottom.
    EXPECT_TRUE(row->property("isFirst").toBool());
    EXPECT_TRUE(row->property("isLast").toBool());
    EXPECT_EQ(row->property("title").toString(), u"only.example"_s);
}

TEST_F(BypassEditor, DraggingTheFirstRowBelowTheLastMovesItToTheEnd)
{
    container->networkSettingProvider.updateState([](NetworkProps p) {
        p.bypassDomain = { u"1"_s, u"2"_s, u"3"_s };
        return p;
    });
    ListInputModel* editor = open();
    ASSERT_TRUE(editor);
    QQuickItem* list = inPage(u"editorList"_s);
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntilSettled(inPage(u"editorRow"_s)));
    // The middle of the list's upper edge in scene coordinates, which are also the window
    // coordinates that the mouse events use.
    const QPointF top = list->mapToScene(QPointF(list->width() / 2, 0));
    const double rowHeight = inPage(u"editorRow"_s)->height();
    QPoint at = (top + QPointF(0, 16 + rowHeight / 2)).toPoint();
    // Press, moves and release are sent separately, since a click would let go at once and never
    // become a drag.
    QTest::mousePress(&scene->window, Qt::LeftButton, {}, at);
    for (int step = 0; step < 30; ++step) {
        // Thirty small steps, each rounded up, go a little over three row heights in all. With
        // rows 56 high a step is int(5.6) + 1 = 6, so the pointer travels 180 where three rows
        // take 168.
        at.ry() += int(rowHeight * 3 / 30) + 1;
        QTest::mouseMove(&scene->window, at, 10);
    }
    QTest::mouseRelease(&scene->window, Qt::LeftButton, {}, at);
    VT_WAIT_FOR(editor->items() == (QStringList { u"2"_s, u"3"_s, u"1"_s }));
    // A drag is no tap: no edit dialog opened.
    EXPECT_EQ(stack->count(), 1);
}

// The working list on its own: reordering, selection over the whole list.
TEST(ListInput, DropsLandWhereTheRowWasLetGo)
{
    struct Case {
        int from;
        int over;
        QStringList expected;
    };
    // The second number is the row under the pointer, and the dragged row takes its place: 0 over
    // 2 gives 2, 3, 1. Dropping a row on itself, or on no row at all (-1), changes nothing.
    const Case cases[] = {
        { 0, 2, { u"2"_s, u"3"_s, u"1"_s } },
        { 2, 0, { u"3"_s, u"1"_s, u"2"_s } },
        { 0, 1, { u"2"_s, u"1"_s, u"3"_s } },
        { 1, 1, { u"1"_s, u"2"_s, u"3"_s } },
        { 1, -1, { u"1"_s, u"2"_s, u"3"_s } },
    };
    for (const Case& c : cases) {
        // A new model for each case, as a model takes its seed only once.
        ListInputModel model;
        model.setSeedItems({ u"1"_s, u"2"_s, u"3"_s });
        model.dropAt(c.from, c.over);
        EXPECT_EQ(model.items(), c.expected) << c.from << " over " << c.over;
    }
    ListInputModel model;
    model.setSeedItems({ u"1"_s, u"2"_s, u"3"_s });
    // The gap after the last row: the removed row's place is counted out.
    model.moveItem(0, 3);
    EXPECT_EQ(model.items(), (QStringList { u"2"_s, u"3"_s, u"1"_s }));
    EXPECT_TRUE(model.hasChanges());
    // A later seed is not taken over.
    model.setSeedItems({ u"x"_s });
    // If the second seed were taken, it would throw away the reordering and change what a reset
    // goes back to.
    EXPECT_EQ(model.initialItems(), (QStringList { u"1"_s, u"2"_s, u"3"_s }));
}

} // namespace
