#pragma once

// The vocabularies of the views that the state holds (the shell's pages, the
// window's width class, where a navigation item shows); never written to disk.
// Each has its EnumInfo, as those of model/Enums.h.

#include "common/EnumInfo.h"

#include <QHashFunctions>

#include <array>
#include <string_view>

namespace vantorel {

// Pages of the home shell; never written to disk.
enum class PageLabel {
    account,
    connections,
    dashboard,
    logs,
    more,
    panel,
    profiles,
    proxies,
    requests,
    resources,
    tools
};
template <> struct EnumInfo<PageLabel> {
    static constexpr std::string_view typeName = "PageLabel";
    static constexpr std::array<std::string_view, 11> names = { "account", "connections", "dashboard", "logs", "more",
        "panel", "profiles", "proxies", "requests", "resources", "tools" };
    static constexpr std::array<std::string_view, 11> wireNames = names;
};
inline size_t qHash(PageLabel value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// The width class of the window.
enum class ViewMode { desktop, laptop, mobile };
template <> struct EnumInfo<ViewMode> {
    static constexpr std::string_view typeName = "ViewMode";
    static constexpr std::array<std::string_view, 3> names = { "desktop", "laptop", "mobile" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(ViewMode value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Where a navigation item is shown.
enum class NavigationItemMode { desktop, mobile, more };
template <> struct EnumInfo<NavigationItemMode> {
    static constexpr std::string_view typeName = "NavigationItemMode";
    static constexpr std::array<std::string_view, 3> names = { "desktop", "mobile", "more" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(NavigationItemMode value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

} // namespace vantorel
