#pragma once

#include "model/RecordSupport.h"
#include "model/state/FunctionValue.h"
#include "model/view/ViewEnums.h"

#include <optional>

class QObject;

namespace vantorel {

// One page entry of the navigation. The icon is the name of its glyph in the
// app's icon font (views are declared in QML, so a name stands for the element);
// the builder makes the page's view and compares by identity.
struct NavigationItem final {
    QString icon;
    PageLabel label = PageLabel::dashboard;
    // Message key of the explanation, such as "logsDesc".
    std::optional<QString> description;
    FunctionValue<QObject*(QObject* parent)> builder;
    bool keep = false;
    // Never set in this system.
    std::optional<QString> path;
    // The layouts in which the entry is offered.
    QList<NavigationItemMode> modes;

    friend bool operator==(const NavigationItem&, const NavigationItem&) = default;
    QString toString() const;
};

inline size_t qHash(const NavigationItem& r, size_t seed = 0)
{
    return hashRecord(seed, u"NavigationItem", r.icon, r.label, r.description, r.builder, r.keep, r.path, r.modes);
}

} // namespace vantorel
