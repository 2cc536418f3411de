// Offscreen QML tests of the shared components: what they show for a few
// inputs, that opening and closing them leaves nothing behind, and screenshots
// of a page with every component in light and dark for review.
#include "ItemTree.h"
#include "PageHarness.h"
#include "WaitFor.h"
#include "components/ComponentsModule.h"
#include "components/Links.h"
#include "components/Theme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Image.Error: the image's load has ended without a picture.
constexpr int kImageError = 3;

// Every test gets a fresh engine, theme and link opener. Objects from create() are locals of the
// test body, so they are destroyed before the fixture and its engine, which they need while they
// live.
class ComponentsQml : public ::testing::Test {
protected:
    // Qt wants the graphics API chosen before the first QQuickWindow exists, so this runs once for
    // the suite and not in SetUp. The software renderer needs no GPU.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // The engine is the parent of the theme and the links and deletes them, so the raw
        // pointers in the fixture are never deleted by hand.
        m_theme = new Theme(&m_engine);
        // The properties are read, changed in one field and written back, which leaves the others
        // as they were. Fixing the light mode keeps the expected colours independent of the
        // desktop's setting.
        ThemeProps props = m_theme->themeProps();
        props.themeMode = ThemeMode::light;
        m_theme->setThemeProps(props);
        // Opening a link only records its address and reports success; no browser is started.
        m_links = new Links([this](const QUrl& url) { m_opened << url; return true; }, &m_engine);
        // This has to come before the first create(), whose text imports Vantorel.Components.
        registerComponentsModule(m_engine, ComponentServices { m_theme, m_links, {} });
    }

    // Compiles the body below a fixed set of imports and hands the new object to the caller. If
    // that fails, the test is marked as failed with the engine's message and null comes back, but
    // the test goes on, so a caller that needs the object must check it.
    std::unique_ptr<QObject> create(const QString& body)
    {
        QQmlComponent component(&m_engine);
        // The text has no file of its own, so the address given here is the base for relative
        // paths and the name shown in error messages.
        component.setData((u"import QtQuick\nimport QtQuick.Controls.Basic\nimport Vantorel.Components\n"_s + body).toUtf8(),
            QUrl(u"qrc:/test/Inline.qml"_s));
        // The component may go at the end of the function; the object made from it lives on in the
        // unique_ptr.
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }

    // Changes the mode of the fixture's own theme, so it affects objects made before the call as
    // well as later ones.
    void setDark(bool dark)
    {
        ThemeProps props = m_theme->themeProps();
        props.themeMode = dark ? ThemeMode::dark : ThemeMode::light;
        m_theme->setThemeProps(props);
    }

    // Searches all levels below the root by objectName. It gives null both when the name is
    // missing and when the object is not a T, and just one match when several share the name.
    template <class T = QQuickItem> T* child(QObject* root, const QString& name)
    {
        return root->findChild<T*>(name);
    }

    QQmlEngine m_engine;
    Theme* m_theme = nullptr;
    Links* m_links = nullptr;
    // Addresses that reached the opener, in order. Tests compare the whole list, so an address
    // that should have been refused shows up as an extra entry.
    QList<QUrl> m_opened;
};

// One instance of every component, with typical inputs.
const char* const kEveryComponent[] = {
    "CommonCard { width: 200; infoLabel: \"Info\"; infoIcon: \"\\ue88e\"; Text { text: \"body\" } }",
    "CommonCard { width: 200; type: CommonCard.Type.Filled; isSelected: true; Text { text: \"selected\" } }",
    "InfoHeader { width: 200; label: \"Header\" }",
    "ListHeader { width: 200; title: \"Section\" }",
    "SectionItems { width: 300; header: \"General\"; items: [Component { ListItem { title: \"One\" } }] }",
    "PaddedListView { width: 200; height: 100; model: ObjectModel { ListItem { width: 200; title: \"Row\" } } }",
    "ListItem { width: 300; title: \"Title\"; subtitle: \"Subtitle\" }",
    "ListItem { width: 300; title: \"Switch\"; delegateKind: ListItem.Delegate.Switch; value: true }",
    "ListItem { width: 300; title: \"Radio\"; delegateKind: ListItem.Delegate.Radio }",
    "ListItem { width: 300; title: \"Input\"; delegate: ListItemInputDelegate { title: \"Input\" } }",
    "ListItem { width: 300; title: \"Options\"; delegate: ListItemOptionsDelegate { options: [1, 2] } }",
    "ListItem { width: 300; title: \"Open\"; delegate: ListItemOpenDelegate { page: Component { Item {} } } }",
    "CheckableListItem { width: 300; title: \"Checkable\"; isSelected: true }",
    "GroupedListRow { width: 300; title: \"Row\"; isFirst: true }",
    "OptionChip { label: \"Chip\"; iconText: \"\\ue8b8\" }",
    "TextOptionCard { label: \"Option\"; isSelected: true }",
    "ActionItem { label: \"Action\" }",
    "ActionItem { label: \"Delete\"; chipType: ActionItem.ChipType.Delete }",
    "InputGate { active: false; Text { text: \"gated\" } }",
    "PageScaffold { width: 360; height: 300; title: \"Page\"; hasOnBack: true }",
    "CommonFloatingActionButton { iconText: \"\\ue145\"; label: \"Add\" }",
    "EmptyStateView { width: 300; height: 300; text: \"No data\"; picture: EmptyPicture.Kind.Proxy }",
    "EmptyPicture { kind: EmptyPicture.Kind.Connection }",
    "RuleEmptyPicture {}",
    "FadeScaleSwitcher { sourceComponent: Component { Text { text: \"a\" } } }",
    "BackEaseSwitcher { sourceComponent: Component { Text { text: \"b\" } } }",
    "AlignedSwitcher { sourceComponent: Component { Text { text: \"c\" } } }",
    "FadeScaleTransition { progress: 0.5; Text { text: \"t\" } }",
    "PopInWrapper { Text { text: \"pop\" } }",
    "ExpandChevron { expanded: true }",
    "FloatingButtonLayer { width: 200; height: 200 }",
    "Flickable { width: 100; height: 100; contentHeight: 400; ScrollBar.vertical: CommonScrollbar { thumbVisibility: true } }",
    "ListView { id: l; width: 100; height: 100; model: 20; delegate: Text { required property int index; text: index } AppScrollBehavior { flickable: l } }",
    "TooltipText { width: 40; text: \"A long text that is cut\" }",
    "RoundCheckbox { value: true }",
    "CheckBadge {}",
    "AppBarFilledButton { text: \"Save\" }",
    "AppBarIconButton { iconText: \"\\ue8b6\" }",
    "GroupIconImage { size: 32 }",
    "CachedFileImage { width: 32; height: 32; url: \"file:///nonexistent/icon.png\"; Text { text: \"?\" } }",
    "EmojiText { plainText: \"\\uD83C\\uDDEF\\uD83C\\uDDF5 Tokyo\" }",
    "SubscriptionUsageBar { width: 200; upload: 1024; download: 2048; total: 8192 }",
    "TitleBarSpace { width: 100; height: 100 }",
    "ConnectivityListener { width: 100; height: 100 }",
    "PreReleaseBanner { width: 200; height: 100; preRelease: true }",
    "RuleSwitchItem { width: 300; rule: \"DOMAIN,example.com,DIRECT\"; value: true }",
    "RuleSelectItem { width: 300; rule: \"MATCH,PROXY\" }",
    "RichContentText { width: 300; content: \"See www.example.com.\" }",
    "RichContentText { width: 300; content: \"## Notice\\n\\n> quoted **text**\\n\\n```\\nblock\\n```\\n\\nInline `code`.\" }",
    "Item { Flickable { id: f; width: 100; height: 100; contentHeight: 300 } ScrollToEndBox { flickable: f; autoScrollToEnd: true; itemCount: 3 } }",
};

} // namespace

TEST_F(ComponentsQml, EveryComponentLoads)
{
    for (const char* body : kEveryComponent) {
        auto object = create(QString::fromUtf8(body));
        // create() has already reported the engine's error; this adds the body, to tell which
        // entry of the list it belongs to.
        EXPECT_TRUE(object) << body;
    }
}

TEST_F(ComponentsQml, OpeningAndClosingLeavesNothingRunning)
{
    for (const char* body : kEveryComponent) {
        // A QPointer turns null when its object is destroyed, so the list can be asked later which
        // objects are still alive without touching freed memory.
        QList<QPointer<QObject>> made;
        // Each round creates the component, lets it run and destroys it when the unique_ptr leaves
        // the loop body.
        for (int i = 0; i < 50; ++i) {
            auto object = create(QString::fromUtf8(body));
            ASSERT_TRUE(object) << body;
            // Events run before the children are listed, so that objects made just after creation
            // are watched too.
            QCoreApplication::processEvents();
            for (QObject* o : object->findChildren<QObject*>())
                made << o;
            made << object.get();
        }
        // Objects released with deleteLater() are still alive here. Outside a running event loop,
        // processEvents() alone does not carry out those deletions, so they are sent explicitly
        // first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        qsizetype alive = 0;
        for (const auto& p : std::as_const(made))
            alive += p ? 1 : 0;
        // One survivor out of the 50 rounds is enough to fail; the count helps tell a single
        // leftover from one in each round.
        EXPECT_EQ(alive, 0) << body;
    }
}

TEST_F(ComponentsQml, FilledCardFillFollowsSelectionAndHoverThickensTheBorder)
{
    auto card = create(u"CommonCard { width: 100; height: 50; type: CommonCard.Type.Filled }"_s);
    auto* fill = child(card.get(), u"cardFill"_s);
    ASSERT_TRUE(fill);
    const QColor light = fill->property("color").value<QColor>();
    // rgb() leaves the alpha out, so colour and opacity are checked apart: white at 0.5 when not
    // selected, the primary colour at 0.2 when selected. The tolerance covers the rounding of the
    // stored alpha channel.
    EXPECT_EQ(light.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(light.alphaF(), 0.5, 0.01);
    card->setProperty("isSelected", true);
    const QColor selected = fill->property("color").value<QColor>();
    EXPECT_EQ(selected.rgb(), m_theme->primary().rgb());
    EXPECT_NEAR(selected.alphaF(), 0.2, 0.01);
    // The border is a grouped property: an object of its own, whose width is read through it and
    // not from the fill.
    QObject* border = fill->property("border").value<QObject*>();
    ASSERT_TRUE(border);
    EXPECT_DOUBLE_EQ(border->property("width").toDouble(), 1.0);
    card->setProperty("hoverEnabled", true);
    // Hover needs a shown window with the card in it. setParentItem() sets only the visual parent,
    // so the unique_ptr still owns the card, and the window, declared later, is destroyed first.
    QQuickWindow window;
    qobject_cast<QQuickItem*>(card.get())->setParentItem(window.contentItem());
    window.resize(200, 100);
    window.show();
    // The middle of the 100 by 50 card, which sits at the window's origin.
    QTest::mouseMove(&window, QPoint(50, 25));
    VT_WAIT_FOR((border->property("width").toDouble()) == 1.2);
}

// The card's rectangle in the window's coordinates.
static QRectF sceneRect(QQuickItem* item)
{
    // The rectangle starts at 0, 0 because mapRectToScene() takes the item's own coordinates;
    // passing x and y would count the position twice.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

TEST_F(ComponentsQml, CardWithAnInfoHeaderHoldsHeaderAndContentInsideItsBackground)
{
    auto object = create(u"CommonCard { width: 200; infoLabel: \"Info\"; infoIcon: \"\\ue88e\"\n"
                         u" Rectangle { objectName: \"content\"; width: 180; height: 50 } }"_s);
    auto* card = qobject_cast<QQuickItem*>(object.get());
    QQuickWindow window;
    card->setParentItem(window.contentItem());
    window.resize(300, 300);
    window.show();
    // Lets the events of the newly shown window run before sizes and positions are read.
    QCoreApplication::processEvents();
    auto* header = child(card, u"cardHeader"_s);
    auto* content = child(card, u"content"_s);
    auto* fill = child(card, u"cardFill"_s);
    ASSERT_TRUE(header && content && fill);
    ASSERT_TRUE(header->isVisible());
    // The header has the shared padding above and none below.
    const double padding = m_theme->property("infoPadding").toDouble();
    // The header must be higher than its padding alone, which shows that its label takes up room
    // as well.
    EXPECT_GT(header->height(), padding);
    // The content is 50 high, so the card is exactly header plus 50, with no gap between the two
    // and no margin below.
    EXPECT_DOUBLE_EQ(card->implicitHeight(), header->height() + 50);
    EXPECT_DOUBLE_EQ(card->height(), header->height() + 50);
    const QRectF background = sceneRect(fill);
    EXPECT_TRUE(background.contains(sceneRect(header)));
    EXPECT_TRUE(background.contains(sceneRect(content))) << "content at y " << sceneRect(content).y();
    // Comparing in scene coordinates works even though header and content may have different
    // parents.
    EXPECT_DOUBLE_EQ(sceneRect(content).top(), sceneRect(header).bottom());

    // Without a header the content starts at the top; a taller card gives the
    // content the rest of its height.
    card->setProperty("infoLabel", QString());
    // An empty label takes the header's height out of the card, leaving the 50 of the content.
    EXPECT_DOUBLE_EQ(card->implicitHeight(), 50);
    EXPECT_DOUBLE_EQ(sceneRect(content).top(), sceneRect(fill).top());
    card->setProperty("infoLabel", u"Info"_s);
    // Setting the height by hand overrides the implicit one. With the header back, the body must
    // take 300 minus the header's height, not stay at 50.
    card->setHeight(300);
    auto* body = child(card, u"cardBody"_s);
    ASSERT_TRUE(body);
    EXPECT_DOUBLE_EQ(body->height(), 300 - header->height());
}

TEST_F(ComponentsQml, SectionItemsPutEachItemInACardUnderTheHeaderAndNothingWithoutItems)
{
    auto section = create(u"SectionItems { width: 300; header: \"General\"\n"
                          u" items: [Component { ListItem { title: \"One\" } }, Component { ListItem { title: \"Two\" } }] }"_s);
    ASSERT_TRUE(section);
    QCoreApplication::processEvents();
    auto* header = child(section.get(), u"sectionHeader"_s);
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->isVisible());
    EXPECT_DOUBLE_EQ(header->property("topPadding").toDouble(), m_theme->headerPaddingTop());
    // Both cards carry the same objectName, so they are gathered by walking the items; child()
    // would return just one.
    QList<QQuickItem*> cards;
    for (QQuickItem* item : test::itemsBelow(qobject_cast<QQuickItem*>(section.get())))
        if (item->objectName() == u"sectionCard"_s)
            cards << item;
    ASSERT_EQ(cards.size(), 2);
    for (QQuickItem* card : std::as_const(cards)) {
        // The card is inset by 16 on each side, which leaves 300 - 32 = 268 of width, and by 6
        // above and below, which makes its parent 12 higher than the card.
        EXPECT_DOUBLE_EQ(card->x(), 16);
        EXPECT_DOUBLE_EQ(card->y(), 6);
        EXPECT_DOUBLE_EQ(card->width(), 300 - 32);
        EXPECT_EQ(card->property("type").toInt(), 1); // filled
        EXPECT_DOUBLE_EQ(card->property("radius").toDouble(), 20);
        EXPECT_DOUBLE_EQ(card->parentItem()->height(), card->height() + 12);
    }
    // Switches the space above the header from the theme's fixed value to 16 passed through the
    // theme's scaling.
    section->setProperty("scaledTop", true);
    EXPECT_DOUBLE_EQ(header->property("topPadding").toDouble(), m_theme->scaleSize(16));

    // The header text is set but there are no items, so the header must be hidden and the section
    // must take up no height.
    auto empty = create(u"SectionItems { width: 300; header: \"General\" }"_s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(child(empty.get(), u"sectionHeader"_s)->isVisible());
    EXPECT_DOUBLE_EQ(qobject_cast<QQuickItem*>(empty.get())->implicitHeight(), 0);
}

TEST_F(ComponentsQml, SwitchRowTappedOnItsTitleFlipsOnce)
{
    auto row = create(u"ListItem { width: 300; title: \"Switch\"; delegateKind: ListItem.Delegate.Switch; value: false }"_s);
    // The signal belongs to a QML type with no C++ member to point to, so the spy is given its
    // signature as a string.
    QSignalSpy toggled(row.get(), SIGNAL(toggled(bool)));
    // Emits the row's own signal in place of a real tap, so no window is needed.
    QMetaObject::invokeMethod(row.get(), "clicked");
    // Exactly one signal: if the row and the switch inside it both answered the tap, there would
    // be two. The argument is the new value, true, as the row was made with false.
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
}

TEST_F(ComponentsQml, GroupedRowAloneHasNoDivider)
{
    auto row = create(u"GroupedListRow { width: 300; title: \"Only\"; isFirst: true; isLast: true }"_s);
    EXPECT_FALSE(row->property("showsDivider").toBool());
    // A row that is both first and last is rounded by 24 at both ends. The row below it has
    // neither flag and needs the divider.
    EXPECT_DOUBLE_EQ(row->property("topRadius").toDouble(), 24);
    EXPECT_DOUBLE_EQ(row->property("bottomRadius").toDouble(), 24);
    auto middle = create(u"GroupedListRow { width: 300; title: \"Mid\" }"_s);
    EXPECT_TRUE(middle->property("showsDivider").toBool());
}

TEST_F(ComponentsQml, UsageBarShowsNothingWithoutTotalAndLongTermWithoutExpiry)
{
    // With a total of 0 there is no share to show, so the whole bar hides itself.
    auto none = create(u"SubscriptionUsageBar { width: 200; total: 0 }"_s);
    EXPECT_FALSE(none->property("visible").toBool());
    auto bar = create(u"SubscriptionUsageBar { width: 200; upload: 1; download: 1; total: 100 }"_s);
    auto* text = child(bar.get(), u"usageText"_s);
    ASSERT_TRUE(text);
    // Only the ending is checked, because the usage amounts stand before it. No expiry was given
    // to this bar.
    EXPECT_TRUE(text->property("text").toString().endsWith(u"Long term effective"_s));
}

TEST_F(ComponentsQml, GroupIconFallsBackForEmptyAndBrokenSources)
{
    auto empty = create(u"GroupIconImage { size: 24 }"_s);
    EXPECT_TRUE(empty->property("showsFallback").toBool());
    // The characters after the comma are not valid base64, so the load fails without any network
    // access.
    auto broken = create(u"GroupIconImage { size: 24; source: \"data:image/png;base64,@@@\" }"_s);
    // The load has ended, and failed.
    VT_WAIT_FOR(child(broken.get(), u"cachedImage"_s)->property("status").toInt() == kImageError);
    EXPECT_TRUE(broken->property("showsFallback").toBool());
    // A red 4 by 4 picture is encoded in memory and passed as a data address, so the good case
    // needs neither a file nor a server.
    const QByteArray png = [] {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    auto good = create(u"GroupIconImage { size: 24; source: \"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64())
        + u"\" }"_s);
    // The fallback may stay until the picture has loaded, so its disappearance is waited for.
    VT_WAIT_FOR(!good->property("showsFallback").toBool());
}

TEST_F(ComponentsQml, CachedFileImageDrawsRasterAndVectorFilesAndFallsBackWithout)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One raster and one vector file are written to a temporary folder, which is removed with
    // everything in it when the test ends.
    QImage raster(8, 8, QImage::Format_ARGB32);
    raster.fill(Qt::blue);
    ASSERT_TRUE(raster.save(dir.filePath(u"icon.png"_s)));
    QFile svg(dir.filePath(u"icon.svg"_s));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="red"/></svg>)");
    // Closing writes out what is still buffered; without it the image could read an incomplete
    // file.
    svg.close();
    struct Case {
        // Relative to the temporary folder; the missing file is never created there.
        QString file;
        bool drawn;
    };
    for (const Case& c : { Case { u"icon.png"_s, true }, Case { u"icon.svg"_s, true }, Case { u"missing.png"_s, false } }) {
        // fromLocalFile() turns the path into a file address and escapes it where needed. The Text
        // inside is the fallback content, named so that its visibility can be checked.
        auto image = create(u"CachedFileImage { width: 16; height: 16; url: \""_s
            + QUrl::fromLocalFile(dir.filePath(c.file)).toString() + u"\"; Text { objectName: \"fallback\"; text: \"?\" } }"_s);
        ASSERT_TRUE(image);
        auto* fallback = child(image.get(), u"fallback"_s);
        ASSERT_TRUE(fallback);
        if (c.drawn) {
            VT_WAIT_FOR(!image->property("showsFallback").toBool());
            EXPECT_FALSE(fallback->isVisible()) << c.file.toStdString();
        } else {
            // Waiting for the error status makes sure the fallback is judged after the load
            // failed, not while it was still under way.
            VT_WAIT_FOR(child(image.get(), u"cachedImage"_s)->property("status").toInt() == kImageError);
            EXPECT_TRUE(image->property("showsFallback").toBool());
            EXPECT_TRUE(fallback->isVisible());
        }
    }
}

TEST_F(ComponentsQml, ChevronCreatedExpandedStartsTurned)
{
    auto chevron = create(u"ExpandChevron { expanded: true }"_s);
    // Read straight after creation: a chevron made expanded stands at 180 and does not turn there
    // from 0.
    EXPECT_DOUBLE_EQ(chevron->property("rotation").toDouble(), 180.0);
    chevron->setProperty("expanded", false);
    VT_WAIT_FOR((chevron->property("rotation").toDouble()) == 0.0);

    // Toggled back while turning, it turns back from where it stands.
    chevron->setProperty("expanded", true);
    // Past 30 degrees the turn is clearly under way. The check against 180 then makes sure it has
    // not finished, or the reversal would not start from the middle.
    VT_WAIT_FOR(chevron->property("rotation").toDouble() > 30.0);
    const double midway = chevron->property("rotation").toDouble();
    ASSERT_LT(midway, 180.0);
    chevron->setProperty("expanded", false);
    // Read before any events run. From a midway of 40, for example, the value must lie above 0 and
    // at most at 41: neither a jump to the end nor a restart from 180.
    const double after = chevron->property("rotation").toDouble();
    EXPECT_GT(after, 0.0);
    EXPECT_LE(after, midway + 1.0);
    VT_WAIT_FOR((chevron->property("rotation").toDouble()) == 0.0);
}

TEST_F(ComponentsQml, SwitchersBuildOneCopyOfABoundKeyAndSwapWhenItChanges)
{
    for (const char* type : { "FadeScaleSwitcher", "BackEaseSwitcher", "AlignedSwitcher" }) {
        // The key is bound to a property of the parent, so it gets its value while the object is
        // being created. That first value must not count as a change and build a second copy.
        auto root = create(u"Item { property int k: 1\n"_s + QString::fromUtf8(type)
            + u" { objectName: \"switcher\"; key: parent.k\n"
              u"   sourceComponent: Component { Text { objectName: \"content\"; text: \"x\" } } } }"_s);
        ASSERT_TRUE(root) << type;
        auto* switcher = child(root.get(), u"switcher"_s);
        ASSERT_TRUE(switcher) << type;
        EXPECT_EQ(switcher->property("depth").toInt(), 1) << type;
        EXPECT_EQ(root->findChildren<QQuickItem*>(u"content"_s).size(), 1) << type;
        // Kept only to compare addresses later; the item may be deleted once the key changes, so
        // it must not be used after that.
        auto* first = switcher->property("currentItem").value<QQuickItem*>();

        root->setProperty("k", 2);
        // The new item must be current at once, without waiting for an animation, and must replace
        // the old entry, not stack on it: the depth stays 1.
        auto* next = switcher->property("currentItem").value<QQuickItem*>();
        EXPECT_NE(next, first) << type;
        EXPECT_EQ(switcher->property("depth").toInt(), 1) << type;
        // The old content may stay while it is animated out, but has to be gone within two
        // seconds.
        VT_WAIT_FOR_MS(root->findChildren<QQuickItem*>(u"content"_s).size() == 1, 2000);
    }
}

TEST_F(ComponentsQml, EachNamedEmptyPictureShowsItsAsset)
{
    for (const char* name : { "Log", "Proxy", "Data", "Profile", "Script", "Rule", "Connection" }) {
        // The type name is built from the picture's name: "Log" gives LogEmptyPicture, whose asset
        // must be "log".
        auto picture = create(QString::fromUtf8(name) + u"EmptyPicture {}"_s);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->property("asset").toString(), QString::fromUtf8(name).toLower()) << name;
    }
}

TEST_F(ComponentsQml, PopInWrapperStartsInvisibleAtSeventyPercentAndEndsWhole)
{
    auto wrapper = create(u"PopInWrapper { Text { text: \"pop\" } }"_s);
    auto* item = qobject_cast<QQuickItem*>(wrapper.get());
    ASSERT_TRUE(item);
    // The start values are read before the event loop has run, so the animation has had no chance
    // to move them.
    EXPECT_DOUBLE_EQ(item->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(item->scale(), 0.7);
    // Both must have reached their end values at the same moment, within one second.
    VT_WAIT_FOR_MS(item->opacity() == 1.0 && item->scale() == 1.0, 1000);
}

TEST_F(ComponentsQml, CardPopsInWhenItBecomesSelected)
{
    auto object = create(u"CommonCard { width: 100; height: 40 }"_s);
    auto* card = qobject_cast<QQuickItem*>(object.get());
    ASSERT_TRUE(card);
    EXPECT_DOUBLE_EQ(card->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(card->scale(), 1.0);
    card->setProperty("isSelected", true);
    // Read right after the property is set, so the card has to jump to the start of the animation
    // in that same call.
    EXPECT_DOUBLE_EQ(card->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(card->scale(), 0.7);
    VT_WAIT_FOR_MS(card->opacity() == 1.0 && card->scale() == 1.0, 1000);
    // Deselecting does not pop; a card made selected pops at once.
    card->setProperty("isSelected", false);
    EXPECT_DOUBLE_EQ(card->scale(), 1.0);
    // No change of the property is needed: a card created as selected already stands at 0.7.
    auto selected = create(u"CommonCard { width: 100; height: 40; isSelected: true }"_s);
    EXPECT_DOUBLE_EQ(qobject_cast<QQuickItem*>(selected.get())->scale(), 0.7);
}

TEST_F(ComponentsQml, PictureWithoutItsAssetShowsTheErrorIcon)
{
    auto picture = create(u"EmptyPicture { pathOverride: \"assets/images/empty/missing.svg\" }"_s);
    auto* icon = child(picture.get(), u"errorIcon"_s);
    ASSERT_TRUE(icon);
    // The load fails some time after creation, so the icon is waited for.
    VT_WAIT_FOR(icon->property("visible").toBool());
}

TEST_F(ComponentsQml, RichTextLinksOpenOnlyWebAddresses)
{
    auto text = create(u"RichContentText { width: 300; content: \"Visit www.example.com.\" }"_s);
    // The address goes into the link as it was written, without a scheme and without the full stop
    // that ends the sentence.
    EXPECT_TRUE(text->property("text").toString().contains(u"href=\"www.example.com\""_s));
    QMetaObject::invokeMethod(text.get(), "linkActivated", Q_ARG(QString, u"www.example.com"_s));
    QMetaObject::invokeMethod(text.get(), "linkActivated", Q_ARG(QString, u"file:///etc/passwd"_s));
    EXPECT_EQ(m_opened, (QList<QUrl> { QUrl(u"https://www.example.com"_s) }));
}

// The document a RichContentText shows, and the format at a piece of its text.
static QTextDocument* shownDocument(QObject* text)
{
    // The document belongs to the text item, so the pointer is good only while that item lives.
    // Null means the property holds no document.
    auto* document = text->property("textDocument").value<QQuickTextDocument*>();
    return document ? document->textDocument() : nullptr;
}

static QTextCharFormat formatAt(QTextDocument* document, const QString& piece)
{
    // find() gives the first match from the start and ignores case, so a piece must not occur
    // earlier in the text.
    const QTextCursor found = document->find(piece);
    EXPECT_FALSE(found.isNull()) << piece.toStdString();
    QTextCursor cursor(document);
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // start: for a piece starting at 12 it stands at 13 and reads the format of character 12.
    cursor.setPosition(found.selectionStart() + 1);
    return cursor.charFormat();
}

static QTextBlockFormat blockAt(QTextDocument* document, const QString& piece)
{
    // Gives the format of the whole paragraph around the first match: line height, margins and
    // background, which a character format does not carry.
    return document->find(piece).block().blockFormat();
}

TEST_F(ComponentsQml, MarkdownIsShownWithItsStyleSheet)
{
    // In these raw strings \n stays as two characters, and QML turns it into a line break when it
    // reads the content property.
    auto text = create(uR"(RichContentText { width: 400; content: "# Title\n\n## Second\n\n### Third\n\n)"
                       uR"(Some **bold** and *slanted* with [a link](https://example.com/x) and `snippet`.\n\n)"
                       uR"(> quoted\n\n```\nblock line\n```\n\n![pic](https://example.com/p.png)\n" })"_s);
    ASSERT_TRUE(text);
    QTextDocument* document = shownDocument(text.get());
    ASSERT_TRUE(document);
    const QColor onSurface = m_theme->onSurface();
    const QColor primary = m_theme->primary();

    // The look expected of one heading level; the levels get smaller from 20 to 18 to 16 pixels,
    // and the third is also a little lighter.
    struct Heading {
        const char16_t* text;
        int pixelSize;
        int weight;
    };
    for (const Heading& h : { Heading { u"Title", 20, QFont::Bold }, Heading { u"Second", 18, QFont::Bold },
             Heading { u"Third", 16, QFont::DemiBold } }) {
        const QTextCharFormat format = formatAt(document, QString::fromUtf16(h.text));
        EXPECT_EQ(format.font().pixelSize(), h.pixelSize) << QString::fromUtf16(h.text).toStdString();
        EXPECT_EQ(format.fontWeight(), h.weight) << QString::fromUtf16(h.text).toStdString();
        EXPECT_EQ(format.foreground().color().rgb(), onSurface.rgb());
    }

    const QTextCharFormat body = formatAt(document, u"Some"_s);
    EXPECT_EQ(body.foreground().color().rgb(), onSurface.rgb());
    // Line height is a property of the paragraph and is given in percent: 150 is one and a half
    // lines.
    const QTextBlockFormat paragraph = blockAt(document, u"Some"_s);
    EXPECT_EQ(paragraph.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_DOUBLE_EQ(paragraph.lineHeight(), 150);
    EXPECT_GE(formatAt(document, u"bold"_s).fontWeight(), int(QFont::Bold));
    EXPECT_TRUE(formatAt(document, u"slanted"_s).fontItalic());

    // Link and inline code share the primary colour, so the underline and address identify the
    // one, and the monospace font and background the other.
    const QTextCharFormat link = formatAt(document, u"a link"_s);
    EXPECT_EQ(link.anchorHref(), u"https://example.com/x"_s);
    EXPECT_EQ(link.foreground().color().rgb(), primary.rgb());
    EXPECT_TRUE(link.fontUnderline());

    const QTextCharFormat code = formatAt(document, u"snippet"_s);
    EXPECT_TRUE(code.fontFamilies().toStringList().contains(Theme::monoFont()));
    EXPECT_EQ(code.foreground().color().rgb(), primary.rgb());
    EXPECT_EQ(code.background().color().rgb(), m_theme->surfaceContainer().rgb());

    // For a fenced block the background belongs to the paragraph, while for inline code it belongs
    // to the characters.
    EXPECT_EQ(blockAt(document, u"block line"_s).background().color().rgb(), m_theme->surfaceContainer().rgb());
    EXPECT_TRUE(formatAt(document, u"block line"_s).fontFamilies().toStringList().contains(Theme::monoFont()));

    const QTextBlockFormat quote = blockAt(document, u"quoted"_s);
    EXPECT_EQ(quote.background().color().rgb(), primary.rgb());
    // The quote is tinted with the primary colour at 0.05, so the colour and its alpha are
    // compared separately.
    EXPECT_NEAR(quote.background().color().alphaF(), 0.05, 0.01);
    EXPECT_DOUBLE_EQ(quote.leftMargin(), 12);

    // The picture loads through the app's image provider (proxy and size limit).
    QString image;
    // A picture is a fragment of text with an image format, so every fragment of every block is
    // visited. The text holds one picture, whose name is kept.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                image = it.fragment().charFormat().toImageFormat().name();
    // The whole address is percent-encoded, with ":" as %3A and "/" as %2F, so that it forms a
    // single part of the provider's address.
    EXPECT_EQ(image, u"image://vantorel/https%3A%2F%2Fexample.com%2Fp.png"_s);

    // The address is taken from the document, so this follows the link from the Markdown source to
    // the opener.
    QMetaObject::invokeMethod(text.get(), "linkActivated", Q_ARG(QString, link.anchorHref()));
    EXPECT_EQ(m_opened, (QList<QUrl> { QUrl(u"https://example.com/x"_s) }));
}

TEST_F(ComponentsQml, HtmlAndPlainTextGetTheBaseStyleAndProxiedPictures)
{
    auto html = create(uR"(RichContentText { width: 400; content: "<p>Hello <img src=\"https://example.com/a.gif\"> <img src=\"http://example.com/b.gif\"> <img src=\"file:///etc/hostname\"></p>" })"_s);
    QTextDocument* document = shownDocument(html.get());
    ASSERT_TRUE(document);
    EXPECT_DOUBLE_EQ(blockAt(document, u"Hello"_s).lineHeight(), 150);
    // A server text reaches images over https only: plain http and local files are dropped.
    const QString shown = html->property("text").toString();
    EXPECT_TRUE(shown.contains(u"image://vantorel/https%3A%2F%2Fexample.com%2Fa.gif"_s));
    EXPECT_FALSE(shown.contains(u"b.gif"_s));
    EXPECT_FALSE(shown.contains(u"/etc/hostname"_s));

    auto plain = create(uR"(RichContentText { width: 400; content: "Go to www.example.com." })"_s);
    // The pointer now refers to the second item's document; both items stay alive until the test
    // ends.
    document = shownDocument(plain.get());
    ASSERT_TRUE(document);
    EXPECT_DOUBLE_EQ(blockAt(document, u"Go to"_s).lineHeight(), 150);
    const QTextCharFormat link = formatAt(document, u"www.example.com"_s);
    EXPECT_EQ(link.anchorHref(), u"www.example.com"_s);
    EXPECT_EQ(link.foreground().color().rgb(), m_theme->primary().rgb());
}

TEST_F(ComponentsQml, CutTooltipTextShowsItsWholeTextOnLongPress)
{
    // At 0 the text has exactly the width it needs; at 1 it is one pixel too narrow, the smallest
    // cut that must be noticed.
    for (const double narrower : { 0.0, 1.0 }) {
        auto object = create(u"TooltipText { text: \"A label that may be cut\" }"_s);
        auto* text = qobject_cast<QQuickItem*>(object.get());
        QQuickWindow window;
        text->setParentItem(window.contentItem());
        window.resize(400, 100);
        window.show();
        text->setWidth(text->implicitWidth() - narrower);
        // Two pixels from the left edge and at half height, which stays inside the text in both
        // rounds.
        const QPoint inside = text->mapToScene(QPointF(2, text->height() / 2)).toPoint();
        // The handler has no name to search for, so it is found by its class among all children.
        QObject* handler = nullptr;
        for (QObject* candidate : object->findChildren<QObject*>())
            if (candidate->inherits("QQuickTapHandler"))
                handler = candidate;
        ASSERT_TRUE(handler);
        // A text shown whole takes no long press at all.
        EXPECT_EQ(handler->property("enabled").toBool(), narrower > 0) << "narrowed by " << narrower;
        if (narrower == 0) {
            // No tip object may exist for a text that fits, not even a hidden one.
            EXPECT_FALSE(object->findChild<QObject*>(u"fullText"_s));
            continue;
        }
        // The tip is made by the first long press that finds the text cut, then reused.
        for (int press = 0; press < 2; ++press) {
            // The button stays down while the wait below runs, so the press can last long enough
            // to count as long.
            QTest::mousePress(&window, Qt::LeftButton, {}, inside);
            QObject* tip = nullptr;
            // The wait's condition also stores the tip, because before the first long press there
            // is none to find. In the second round it exists already, so its being open is what
            // counts.
            VT_WAIT_FOR((tip = object->findChild<QObject*>(u"fullText"_s))
                && (tip->property("opened").toBool() || tip->property("visible").toBool()))
                << "press " << press;
            QTest::mouseRelease(&window, Qt::LeftButton, {}, inside);
            EXPECT_EQ(tip->property("text").toString(), u"A label that may be cut"_s);
            // The tip has to be fully hidden before the next press, or that press would find it
            // still visible and prove nothing.
            QMetaObject::invokeMethod(tip, "close");
            VT_WAIT_FOR(!tip->property("visible").toBool());
        }
    }
}

TEST_F(ComponentsQml, AppScrollBehaviorStopsAtTheEndsAndGivesVerticalListsTheScrollbar)
{
    auto vertical = create(u"ListView { id: l; width: 100; height: 100; model: 50\n"
                           u" delegate: Text { required property int index; height: 20; text: index }\n"
                           u" AppScrollBehavior { objectName: \"behavior\"; flickable: l } }"_s);
    auto horizontal = create(u"ListView { id: l; width: 100; height: 100; model: 50; orientation: ListView.Horizontal\n"
                             u" delegate: Text { required property int index; width: 20; text: index }\n"
                             u" AppScrollBehavior { objectName: \"behavior\"; flickable: l } }"_s);
    ASSERT_TRUE(vertical && horizontal);
    for (QObject* list : { vertical.get(), horizontal.get() })
        EXPECT_EQ(list->property("boundsBehavior").toInt(), 0); // Flickable.StopAtBounds

    // The scrollbar is found under the list although the test never declares one;
    // AppScrollBehavior provides it.
    auto* bar = vertical->findChild<QQuickItem*>(u"appScrollbar"_s);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->parentItem(), qobject_cast<QQuickItem*>(vertical.get()));
    // The bar touches the right edge of the list, which is 100 wide.
    EXPECT_DOUBLE_EQ(bar->x(), 100 - bar->width());
    // 50 rows of 20 make 1000, of which 100 are in view, so the thumb takes a tenth of the track.
    // At contentY 450 its position is 450 / 1000 = 0.45.
    EXPECT_NEAR(bar->property("size").toDouble(), 100.0 / 1000.0, 0.01);
    vertical->setProperty("contentY", 450);
    EXPECT_NEAR(bar->property("position").toDouble(), 0.45, 0.01);

    // A horizontal list has the bar object too, but it must stay hidden.
    auto* none = horizontal->findChild<QQuickItem*>(u"appScrollbar"_s);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->isVisible());
    EXPECT_FALSE(horizontal->findChild<QObject*>(u"behavior"_s)->property("showsScrollbar").toBool());
}

// A permanent thumb and track only where there is something to scroll.
TEST_F(ComponentsQml, TheScrollbarDrawsNothingWhenNothingScrolls)
{
    // The view is 100 high: content of 400 scrolls, content of 80 fits.
    for (const int contentHeight : { 400, 80 }) {
        SCOPED_TRACE(contentHeight);
        auto flickable = create(QStringLiteral("Flickable { width: 100; height: 100; contentHeight: %1\n"
                                               " ScrollBar.vertical: CommonScrollbar { objectName: \"bar\"; "
                                               "thumbVisibility: true; trackVisibility: true } }")
                                    .arg(contentHeight));
        ASSERT_TRUE(flickable);
        auto* bar = flickable->findChild<QQuickItem*>(u"bar"_s);
        ASSERT_TRUE(bar);
        // Thumb and track are held in properties of the bar, so they are read from there instead
        // of being searched by name.
        auto* thumb = qvariant_cast<QQuickItem*>(bar->property("contentItem"));
        auto* track = qvariant_cast<QQuickItem*>(bar->property("background"));
        ASSERT_TRUE(thumb && track);
        // Both were asked to be permanent, and still they may show only in the round where
        // something scrolls.
        EXPECT_EQ(thumb->isVisible(), contentHeight > 100);
        EXPECT_EQ(track->isVisible(), contentHeight > 100);
    }
}

TEST_F(ComponentsQml, ScreenshotsOfEveryComponentInLightAndDark)
{
    // All the entries end up in one QML document, where an id may be used only once. A new entry
    // in the list must therefore not reuse an id such as l or f.
    QString page = u"Rectangle { width: 720; height: 2000; color: Theme.surface\n Flow { anchors.fill: parent; anchors.margins: 12; spacing: 12\n"_s;
    for (const char* body : kEveryComponent)
        page += QString::fromUtf8(body) + u"\n"_s;
    page += u"} }"_s;
    const QString dir = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots"_s;
    // Creates missing parent folders as well and does no harm when the folder exists.
    QDir().mkpath(dir);
    for (bool dark : { false, true }) {
        // Set before the page is created, so that it starts in its final colours and no change of
        // colour is caught in the picture.
        setDark(dark);
        auto root = create(page);
        ASSERT_TRUE(root);
        QQuickWindow window;
        window.resize(720, 2000);
        qobject_cast<QQuickItem*>(root.get())->setParentItem(window.contentItem());
        window.show();
        // A window that is not yet exposed may have nothing drawn, and a page still moving would
        // give a different picture each run, so both waits come before the grab.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(test::waitUntilSettled(qobject_cast<QQuickItem*>(root.get())));
        const QImage image = window.grabWindow();
        ASSERT_FALSE(image.isNull());
        // The picture is only saved, under a name for each mode, and not compared with a stored
        // one; an empty grab or a failed write fails the test.
        EXPECT_TRUE(image.save(dir + (dark ? u"/components-dark.png"_s : u"/components-light.png"_s)));
    }
}

TEST_F(ComponentsQml, RuleRowsWriteTheRuleInTheMonospaceFont)
{
    // The plain ListItem is the counterexample: without it, a monospace font used for all rows
    // would pass.
    for (const char* body : { "RuleSwitchItem { width: 300; rule: \"DOMAIN,example.com,DIRECT\" }",
             "RuleSelectItem { width: 300; rule: \"MATCH,PROXY\" }", "ListItem { width: 300; title: \"plain\" }" }) {
        SCOPED_TRACE(body);
        auto row = create(QString::fromUtf8(body));
        ASSERT_TRUE(row);
        auto* title = child(row.get(), u"rowTitle"_s);
        ASSERT_TRUE(title);
        const bool rule = QByteArray(body).startsWith("Rule");
        // Compares two truth values, so a rule row must have the monospace font and the plain row
        // must not.
        EXPECT_EQ(title->property("font").value<QFont>().family() == Theme::monoFont(), rule);
    }
}
