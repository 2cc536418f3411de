// The More tab's settings pages over a real preferences file: Preferences
// (mode strip, colour chips, language grid) and Basic Settings (the seven
// rows of the settings pages), driven by real clicks; what they store, and a
// change made elsewhere showing at once. The advanced row opens the panel's
// advanced configuration page.
#include "PanelPageFixture.h"

#include "components/OverlayStack.h"
#include "l10n/Locale.h"
#include "l10n/MessageRegistry.h"
#include "pages/panel/more/MorePages.h"
#include "pages/settings/NetworkSettingsModel.h"

#include <QDir>
#include <QImage>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the settings pages on the container and controller of a StoredPageState, so a check can
// compare what an item displays with what savedConfig() holds. SetUp() prepares the texts and the
// state, show() puts a page into a fresh scene, and tap() drives it through window clicks. The
// tests call show() first, because tap(), in() and checked() work on the m_page it fills. Changes
// also go the other way: a test updates the container's providers and waits for the items to
// follow.
class PanelSettingsPages : public PanelPageTest {
protected:
    void SetUp() override
    {
        PanelPageTest::SetUp();
        // install() hands back the registry that was active before. It is kept so TearDown() can
        // put it back before m_registry is destroyed with the fixture.
        m_previousRegistry = l10n::MessageRegistry::install(&m_registry);
        m_registry.loadAppLocalizations(*l10n::parseLocaleText(u"en"_s));
        m_state = std::make_unique<StoredPageState>(m_dir.path());
    }
    void TearDown() override
    {
        // The page goes before the scene, whose engine created it, and the state goes last because
        // that engine was given pointers to its container and controller. If show() never created
        // a page, m_page is null and the delete does nothing.
        delete m_page;
        m_scene.reset();
        m_state.reset();
        l10n::MessageRegistry::install(m_previousRegistry);
        PanelPageTest::TearDown();
    }
    ProviderContainer& c() { return m_state->container; }

    void show(MorePage which)
    {
        m_scene = std::make_unique<PageScene>();
        PanelPageServices s = services();
        s.container = &c();
        installPanelPageServices(m_scene->engine, s);
        installSettingsPageController(m_scene->engine, &m_state->controller);
        ASSERT_TRUE(m_scene->load(pageUnderLayer("import QtQuick", ""), u"qrc:/test/Scene.qml"_s, QSizeF(720, 692)));
        QQmlComponent component(&m_scene->engine, morePageSource(which));
        m_page = qobject_cast<QQuickItem*>(component.create());
        ASSERT_TRUE(m_page) << component.errorString().toStdString();
        // This sets the visual parent alone. create() leaves ownership with the caller, so the
        // fixture still has to delete the item.
        m_page->setParentItem(m_scene->root->childItems().first());
        m_page->setSize(QSizeF(720, 692));
        ASSERT_TRUE(waitUntilSettled(m_page));
    }
    QQuickItem* in(const QString& name) const { return findItem(m_page, name); }
    void tap(const QString& name)
    {
        QQuickItem* target = in(name);
        ASSERT_TRUE(target) << name.toStdString();
        // A click lands at a window position, so a row beyond the 692 pixel high view has to be
        // scrolled in first and be at rest before its position is used.
        scrollIntoView(target);
        ASSERT_TRUE(waitUntilSettled(target));
        m_scene->click(target);
        // Lets queued calls run, so a test can read the stored value straight after tap() without
        // waiting.
        ASSERT_TRUE(runQueuedCalls());
    }
    bool checked(const QString& name) const { return in(name) && in(name)->property("checked").toBool(); }
    // Returns every checked chip, not just the first, so comparing with a one-element list also
    // proves that no second chip is selected.
    QStringList checkedChips() const
    {
        QStringList names;
        for (QQuickItem* item : itemsBelow(m_page))
            if (item->objectName().startsWith(u"chip_"_s) && item->property("checked").toBool())
                names.append(item->objectName().mid(5));
        return names;
    }
    void shot(const QString& name)
    {
        const QString dir = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots"_s;
        QDir().mkpath(dir);
        EXPECT_TRUE(m_scene->window.grabWindow().save(QDir(dir).filePath(name)));
    }

    l10n::MessageRegistry m_registry;
    l10n::MessageRegistry* m_previousRegistry = nullptr;
    std::unique_ptr<StoredPageState> m_state;
    QPointer<QQuickItem> m_page;
};

TEST_F(PanelSettingsPages, PreferencesStoreTheChoicesAndFollowOtherChanges)
{
    show(MorePage::preferences);
    EXPECT_EQ(in(u"title"_s)->property("text").toString(), u"Preferences"_s);
    // Nothing stored: Default and Auto show selected.
    EXPECT_EQ(checkedChips(), QStringList { u"Default"_s });
    EXPECT_TRUE(checked(u"language_0"_s));
    shot(u"panel-preferences.png"_s);

    // Default already shows selected without a stored colour. Tapping it must still write that
    // colour explicitly, while the selection stays the same.
    tap(u"chip_Default"_s);
    EXPECT_EQ(m_state->savedConfig().themeProps.primaryColor, std::optional<qint64>(0xFF2979FF));
    EXPECT_EQ(checkedChips(), QStringList { u"Default"_s });
    tap(u"chip_Emerald"_s);
    EXPECT_EQ(m_state->savedConfig().themeProps.primaryColor, std::optional<qint64>(0xFF059669));
    EXPECT_EQ(checkedChips(), QStringList { u"Emerald"_s });

    tap(u"mode_dark"_s);
    EXPECT_EQ(m_state->savedConfig().themeProps.themeMode, ThemeMode::dark);
    EXPECT_TRUE(checked(u"mode_dark"_s));
    EXPECT_FALSE(checked(u"mode_system"_s));

    tap(u"language_3"_s);
    EXPECT_EQ(m_state->savedConfig().appSettingProps.locale, std::optional<QString>(u"ja"_s));
    EXPECT_TRUE(checked(u"language_3"_s));
    // Auto stores no locale, so the app follows the system's language.
    tap(u"language_0"_s);
    EXPECT_EQ(m_state->savedConfig().appSettingProps.locale, std::nullopt);
    EXPECT_TRUE(checked(u"language_0"_s));

    // The fifth language sits alone in the third row, at half width.
    QQuickItem* first = in(u"language_0"_s);
    QQuickItem* fifth = in(u"language_4"_s);
    // With two columns, index 4 falls in row 4 / 2 = 2 and column 4 % 2 = 0: the x of language_0,
    // below language_2.
    EXPECT_EQ(fifth->x(), first->x());
    EXPECT_GT(fifth->y(), in(u"language_2"_s)->y());
    EXPECT_EQ(fifth->width(), first->width());
    EXPECT_LT(fifth->width(), in(u"languageCard"_s)->width() / 2);

    // A change made elsewhere shows at once; a colour outside the palette selects no chip.
    c().themeSettingProvider.update([](const ThemeProps& props) {
        ThemeProps next = props;
        next.themeMode = ThemeMode::light;
        next.primaryColor = 0xFF123456;
        return next;
    });
    c().appSettingProvider.update([](const AppSettingProps& props) {
        AppSettingProps next = props;
        next.locale = u"ru"_s;
        return next;
    });
    VT_WAIT_FOR(checked(u"mode_light"_s));
    EXPECT_TRUE(checkedChips().isEmpty());
    EXPECT_TRUE(checked(u"language_4"_s));
}

TEST_F(PanelSettingsPages, BasicSettingsShowTheSevenRowsAndWriteThem)
{
    show(MorePage::basicSettings);
    EXPECT_EQ(in(u"title"_s)->property("text").toString(), u"Basic Settings"_s);
    const QStringList order = { u"tunItem"_s, u"testUrlItem"_s, u"portItem"_s, u"ipv6Item"_s, u"allowLanItem"_s,
        u"unifiedDelayItem"_s, u"tcpConcurrentItem"_s };
    // Starting at -1 lets the first row sit at y 0. The strict comparison then fails for rows that
    // swap places or share a position.
    double y = -1;
    for (const QString& name : order) {
        QQuickItem* row = in(name);
        ASSERT_TRUE(row) << name.toStdString();
        EXPECT_GT(row->y(), y) << name.toStdString();
        y = row->y();
    }
    shot(u"panel-basic-settings.png"_s);

    // A copy from before the taps: the expected switch values below are its negations, so the test
    // does not depend on the defaults.
    const ClashConfig before = c().patchClashConfigProvider.value();
    tap(u"tunItem"_s);
    tap(u"ipv6Item"_s);
    tap(u"allowLanItem"_s);
    tap(u"tcpConcurrentItem"_s);
    tap(u"unifiedDelayItem"_s);
    // The two dialog rows, through their dialogs' fields and Enter.
    const auto typeIntoDialog = [&](const QString& row, const QString& field, const QString& text) {
        tap(row);
        VT_WAIT_FOR(m_scene->overlays->top() && m_scene->overlays->top()->content());
        QQuickItem* input = findItem(m_scene->overlays->top()->content(), field);
        ASSERT_TRUE(input) << field.toStdString();
        // Emptied first, as key clicks insert into the existing text. They go to whichever item
        // has the focus, so the field takes it.
        input->setProperty("text", QString());
        input->forceActiveFocus();
        for (const QChar c : text)
            QTest::keyClick(&m_scene->window, c.toLatin1());
        QTest::keyClick(&m_scene->window, Qt::Key_Return);
        // Without this wait the closing dialog could still cover the row that the next call taps.
        VT_WAIT_FOR(m_scene->overlays->count() == 0);
    };
    typeIntoDialog(u"testUrlItem"_s, u"field"_s, u"https://probe.example/generate_204"_s);
    typeIntoDialog(u"portItem"_s, u"portField0"_s, u"17890"_s);
    const Config saved = m_state->savedConfig();
    EXPECT_EQ(saved.patchClashConfig.tun.enable, !before.tun.enable);
    EXPECT_EQ(saved.patchClashConfig.ipv6, !before.ipv6);
    EXPECT_EQ(saved.patchClashConfig.allowLan, !before.allowLan);
    EXPECT_EQ(saved.patchClashConfig.tcpConcurrent, !before.tcpConcurrent);
    EXPECT_EQ(saved.patchClashConfig.unifiedDelay, !before.unifiedDelay);
    EXPECT_EQ(saved.appSettingProps.testUrl, u"https://probe.example/generate_204"_s);
    EXPECT_EQ(saved.patchClashConfig.mixedPort, 17890);
    // The rows show what another page changes.
    c().patchClashConfigProvider.update([](const ClashConfig& patch) {
        ClashConfig next = patch;
        // The tap above flipped this value once, so a second flip brings it back, for example
        // false, true, false. The wait below therefore compares with before.
        next.unifiedDelay = !patch.unifiedDelay;
        return next;
    });
    VT_WAIT_FOR(in(u"unifiedDelayItem"_s)->property("value").toBool() == before.unifiedDelay);
}

TEST_F(PanelSettingsPages, TheAdvancedRowOpensThePanelsAdvancedConfiguration)
{
    // Used for the scene and its installed services; the page it shows is deleted and the More
    // tab's page takes its place in the same scene.
    show(MorePage::about);
    delete m_page;
    QQmlComponent component(&m_scene->engine, moreTabSource());
    m_page = qobject_cast<QQuickItem*>(component.create());
    ASSERT_TRUE(m_page) << component.errorString().toStdString();
    m_page->setParentItem(m_scene->root->childItems().first());
    m_page->setSize(QSizeF(720, 692));
    ASSERT_TRUE(waitUntilSettled(m_page));
    tap(u"advancedConfigTile"_s);
    VT_WAIT_FOR(m_scene->overlays->top() && m_scene->overlays->top()->content());
    EXPECT_EQ(m_scene->overlays->top()->content()->objectName(), u"PanelAdvancedConfigPage"_s);
}

} // namespace
