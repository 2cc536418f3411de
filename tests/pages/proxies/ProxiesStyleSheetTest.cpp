// The proxies style sheet offscreen: each chip stores only its field (and the
// saved configuration has it), the selection follows the stored value, and
// the icon-style section exists only in the list layout.
#include "AwaitTask.h"
#include "ItemTree.h"
#include "TempHome.h"
#include "WaitFor.h"

#include "components/ComponentsModule.h"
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

class ProxiesStyleSheetTest : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_prefs = std::make_unique<Preferences>(path(u"prefs.json"_s));
        m_loader = std::make_unique<StoredConfigLoader>(*m_prefs, m_secure, home());
        m_container = std::make_unique<ProviderContainer>(AppState {}, Config {}, std::nullopt);
        m_controller.attach(nullptr, *m_container);
        m_controller.setStoredConfig(m_loader.get());
        ProxiesStyleSheetModel::setDefaultController(&m_controller);
        registerComponentsModule(m_engine);
        QQmlComponent component(&m_engine);
        component.setData(R"(
import QtQuick
import Vantorel.Pages.Main
ProxiesStyleSheet { width: 720; height: 720 }
)",
            QUrl(u"qrc:/test/StyleSheetHost.qml"_s));
        m_root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(m_root) << component.errorString().toStdString();
        m_root->setParentItem(m_window.contentItem());
        m_window.resize(720, 720);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    void TearDown() override
    {
        m_root.reset();
        ProxiesStyleSheetModel::setDefaultController(nullptr);
        TempHome::TearDown();
    }

    QQuickItem* find(const QString& name) const { return findItem(m_root.get(), name); }

    void click(const QString& name)
    {
        QQuickItem* target = find(name);
        ASSERT_TRUE(target) << name.toStdString();
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    ProxiesStyleProps style() const { return m_container->proxiesStyleSettingProvider.value(); }

    ProxiesStyleProps saved()
    {
        EXPECT_TRUE(waitForTask(m_controller.saveCurrentConfig()));
        Preferences reread(path(u"prefs.json"_s));
        const auto text = reread.getString(u"config"_s);
        EXPECT_TRUE(text.has_value());
        return text ? Config::fromJson(json::parse(*text)).proxiesStyleProps : ProxiesStyleProps {};
    }

    MemorySecureStore m_secure;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<StoredConfigLoader> m_loader;
    std::unique_ptr<ProviderContainer> m_container;
    AppController m_controller;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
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
    EXPECT_FALSE(find(u"chip-layout-standard"_s)->property("isSelected").toBool());
}

TEST_F(ProxiesStyleSheetTest, IconStyleSectionOnlyInTheListLayout)
{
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
    model.attach(m_controller);
    const ProxiesStyleProps before = style();
    model.choose(u"type"_s, u"grid"_s);
    model.choose(u"colour"_s, u"list"_s);
    model.choose(u"sortType"_s, u"Name"_s);
    EXPECT_EQ(style(), before);
    // The sections as the page's sheet lists them: labels from the catalogue.
    const QVariantList sections = model.sections();
    ASSERT_EQ(sections.size(), 4);
    const QVariantList sizes = sections[3].toMap().value(u"options"_s).toList();
    EXPECT_EQ(sizes[0].toMap().value(u"label"_s).toString(), u"Standard"_s);
    EXPECT_EQ(sections[1].toMap().value(u"options"_s).toList()[0].toMap().value(u"label"_s).toString(), u"Default"_s);
}

} // namespace
} // namespace vantorel::test
