#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace vantorel {

// The button of a toast and what it does.
struct MessageActionState {
    QString label;
    std::function<void()> action;
};

// One toast: a fresh id, the text, how long it shows, an optional button.
struct CommonMessage {
    QString id;
    QString text;
    std::chrono::milliseconds duration { 3000 };
    std::optional<MessageActionState> actionState;

    // Builds a message with a new UUID v4 id and the standard duration.
    static CommonMessage make(QString text, std::optional<MessageActionState> actionState = std::nullopt);
    QString toString() const;
};

} // namespace vantorel
