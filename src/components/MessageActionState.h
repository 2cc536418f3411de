#pragma once

#include <QString>

#include <functional>

namespace vantorel {

// The button of a toast and what it does.
struct MessageActionState {
    QString label;
    std::function<void()> action;
};

} // namespace vantorel
