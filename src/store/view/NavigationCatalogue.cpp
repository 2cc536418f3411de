/*
 * Turns a fixed table of pages into navigation items. The constructor makes one builder per table
 * row, and items() copies that same builder into every list it returns, so lists made at different
 * times share their builders. A builder that is called later goes through build() to whatever page
 * factory is installed at that moment.
 */
#include "store/view/NavigationCatalogue.h"

namespace vantorel {

namespace {

struct Entry {
    PageLabel label;
    const char16_t* icon;
    const char16_t* description;
    bool keep;
    // Matched by membership; an entry with an empty list matches no mode, yet items() still
    // returns it.
    QList<NavigationItemMode> modes;
};

using M = NavigationItemMode;

const QList<Entry>& entries()
{
    static const QList<Entry> table = {
        { PageLabel::panel, u"power_settings_new_outlined", nullptr, false, { M::mobile, M::desktop } },
        { PageLabel::account, u"all_inclusive", nullptr, false, { M::mobile, M::desktop } },
        { PageLabel::more, u"keyboard_control_outlined", nullptr, false, { M::mobile, M::desktop } },
        { PageLabel::dashboard, u"space_dashboard", nullptr, false, {} },
        { PageLabel::proxies, u"article", nullptr, true, {} },
        { PageLabel::profiles, u"folder", nullptr, true, {} },
        { PageLabel::requests, u"view_timeline", u"requestsDesc", true, { M::more } },
        { PageLabel::connections, u"ballot", u"connectionsDesc", true, { M::more } },
        { PageLabel::resources, u"storage", u"resourcesDesc", true, { M::more } },
        { PageLabel::logs, u"adb", u"logsDesc", true, { M::desktop, M::more } },
        { PageLabel::tools, u"keyboard_control", nullptr, true, {} },
    };
    return table;
}

} // namespace

NavigationCatalogue::NavigationCatalogue()
{
    for (const Entry& entry : entries()) {
        const PageLabel label = entry.label;
        // The builder holds this object's address, so the catalogue must stay alive while any copy
        // of the builder can be called.
        m_builders.insert(label, FunctionValue<QObject*(QObject*)>([this, label](QObject* parent) {
            return build(label, parent);
        }));
    }
}

NavigationCatalogue& NavigationCatalogue::instance()
{
    static NavigationCatalogue catalogue;
    return catalogue;
}

QList<NavigationItem> NavigationCatalogue::items(bool openLogs) const
{
    QList<NavigationItem> out;
    out.reserve(entries().size());
    for (const Entry& entry : entries()) {
        NavigationItem item;
        item.icon = QString::fromUtf16(entry.icon);
        item.label = entry.label;
        if (entry.description)
            item.description = QString::fromUtf16(entry.description);
        item.builder = m_builders.value(entry.label);
        item.keep = entry.keep;
        // With openLogs off the logs item keeps its place in the list but has no modes, so filters
        // by mode pass it over.
        item.modes = (entry.label == PageLabel::logs && !openLogs) ? QList<NavigationItemMode>() : entry.modes;
        out.append(std::move(item));
    }
    return out;
}

QObject* NavigationCatalogue::build(PageLabel label, QObject* parent) const
{
    return m_factory ? m_factory(label, parent) : nullptr;
}

} // namespace vantorel
