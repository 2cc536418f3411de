// The proxies style sheet offscreen: each chip stores only its field (and the
// saved configuration has it), the selection follows the stored value, and
// the icon-style section exists only in the list layout.
#include "AwaitTask.h"
#include "ItemTree.h"
#include "PageHarness.h"
#include "TempHome.h"
#include "WaitFor.h"

#include "components/ComponentsModule.h"
#include "pages/main/proxies/ProxiesPageServices.h"
#include "pages/main/proxies/ProxiesStyleSheetModel.h"
#include "store/AppController.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vantorel::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Clicks the sheet's chips in an offscreen scene and reads each result back from two places: the
// style provider in memory and the configuration as saved. SetUp installs the controller in the
// QML engine before the sheet is loaded, so the sheet acts on the same state that style() and
// saved() read. The last test goes past the sheet and calls a model of its own, because choose()
// can then be given names that no chip carries.
class ProxiesStyleSheetTest : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_state = std::make_unique<StoredPageState>(home());
        m_scene = std::make_unique<PageScene>();
        ProxiesPageServices services;
        services.controller = &m_state->controller;
        installProxiesPageServices(m_scene->engine, services);
        ASSERT_TRUE(m_scene->load(R"(
import QtQuick
import Vantorel.Pages.Main
ProxiesStyleSheet {}
)",
            u"qrc:/test/StyleSheetHost.qml"_s, QSizeF(720, 720)));
    }

    void TearDown() override
    {
        // The scene goes first: its engine was given a pointer to the controller inside m_state,
        // which must not be destroyed while the sheet still exists.
        m_scene.reset();
        m_state.reset();
        TempHome::TearDown();
    }

    QQuickItem* find(const QString& name) const { return m_scene->find(name); }

    void click(const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        m_scene->click(find(name));
    }

    ProxiesStyleProps style() const { return m_state->container.proxiesStyleSettingProvider.value(); }

    ProxiesStyleProps saved() { return m_state->savedConfig().proxiesStyleProps; }

    std::unique_ptr<StoredPageState> m_state;
    std::unique_ptr<PageScene> m_scene;
};

struct Choice {
    const char* chip;
    std::function<void(ProxiesStyleProps&)> expected;
};

TEST_F(ProxiesStyleSheetTest, EachChipStoresOnlyItsFieldAndIsSaved)
{
    // In list layout, so that every section is shown.
    const Choice choices[] = {
        { "chip-type-list", [](ProxiesStyleProps& s) { s.type = ProxiesType::list; } },
        { "chip-sortType-name", [](ProxiesStyleProps& s) { s.sortType = ProxiesSortType::name; } },
        { "chip-sortType-delay", [](ProxiesStyleProps& s) { s.sortType = ProxiesSortType::delay; } },
        { "chip-layout-tight", [](ProxiesStyleProps& s) { s.layout = ProxiesLayout::tight; } },
        { "chip-layout-loose", [](ProxiesStyleProps& s) { s.layout = ProxiesLayout::loose; } },
        { "chip-cardType-min", [](ProxiesStyleProps& s) { s.cardType = ProxyCardType::min; } },
        { "chip-iconStyle-icon", [](ProxiesStyleProps& s) { s.iconStyle = ProxiesIconStyle::icon; } },
        { "chip-iconStyle-none", [](ProxiesStyleProps& s) { s.iconStyle = ProxiesIconStyle::none; } },
    };
    // Starts as the stored style and is carried through the rounds, changed by one field each
    // time. After chip-layout-tight it holds list, delay and tight, with the card type and icon
    // style still as at the start. Comparing the whole struct therefore catches both a missing
    // write and a chip that touches a second field.
    ProxiesStyleProps expected = style();
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.chip);
        const QString name = QString::fromLatin1(choice.chip);
        click(name);
        choice.expected(expected);
        EXPECT_EQ(style(), expected);
        // The sections are rebuilt: the chip of the stored value is the selected one.
        VT_WAIT_FOR(find(name) && find(name)->property("isSelected").toBool());
    }
    EXPECT_EQ(saved(), expected);
    // The last layout chip clicked was loose, so the standard one must not be marked beside it.
    EXPECT_FALSE(find(u"chip-layout-standard"_s)->property("isSelected").toBool());
}

TEST_F(ProxiesStyleSheetTest, IconStyleSectionOnlyInTheListLayout)
{
    // A fresh state is not in the list layout. The layout section checked next proves that the
    // sheet did load, so the null is not just an empty scene.
    EXPECT_EQ(find(u"section-iconStyle"_s), nullptr);
    EXPECT_NE(find(u"section-layout"_s), nullptr);
    click(u"chip-type-list"_s);
    VT_WAIT_FOR(find(u"section-iconStyle"_s) != nullptr);
    click(u"chip-type-tab"_s);
    VT_WAIT_FOR(find(u"section-iconStyle"_s) == nullptr);
    EXPECT_EQ(style().type, ProxiesType::tab);
}

TEST_F(ProxiesStyleSheetTest, UnknownFieldsAndOptionsStoreNothing)
{
    ProxiesStyleSheetModel model;
    model.attach(m_state->controller);
    const ProxiesStyleProps before = style();
    // Each call is wrong in one way: an unknown option of a known field, an unknown field with an
    // option valid elsewhere, and a known option in the wrong case.
    model.choose(u"type"_s, u"grid"_s);
    model.choose(u"colour"_s, u"list"_s);
    model.choose(u"sortType"_s, u"Name"_s);
    EXPECT_EQ(style(), before);
    // The sections as the page's sheet lists them: labels from the catalogue.
    const QVariantList sections = model.sections();
    // Asserted rather than expected, since index 3 is read next.
    ASSERT_EQ(sections.size(), 4);
    const QVariantList sizes = sections[3].toMap().value(u"options"_s).toList();
    EXPECT_EQ(sizes[0].toMap().value(u"label"_s).toString(), u"Standard"_s);
    EXPECT_EQ(sections[1].toMap().value(u"options"_s).toList()[0].toMap().value(u"label"_s).toString(), u"Default"_s);
}

} // namespace
} // namespace vantorel::test
