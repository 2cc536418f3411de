#pragma once

// The home shell's navigation items, in their fixed order. One object for the
// run, so each item's builder keeps its identity and equal settings give equal
// items. The pages themselves belong to the views: they install a page factory
// that every builder calls.

#include "model/state/NavigationItem.h"
#include "model/view/ViewEnums.h"

#include <QHash>

#include <functional>

namespace vantorel {

class NavigationCatalogue final {
public:
    using PageFactory = std::function<QObject*(PageLabel label, QObject* parent)>;

    NavigationCatalogue();
    NavigationCatalogue(const NavigationCatalogue&) = delete;
    NavigationCatalogue& operator=(const NavigationCatalogue&) = delete;

    static NavigationCatalogue& instance();

    // The items for the openLogs setting: the logs page is offered on the
    // desktop bar and the tools page only while it is on.
    QList<NavigationItem> items(bool openLogs) const;

    // Called by a builder; null without a factory.
    void setPageFactory(PageFactory factory) { m_factory = std::move(factory); }

private:
    QObject* build(PageLabel label, QObject* parent) const;

    QHash<PageLabel, FunctionValue<QObject*(QObject*)>> m_builders;
    PageFactory m_factory;
};

} // namespace vantorel
