#pragma once

#include "common/Json.h"

#include <QString>

#include <optional>

namespace vantorel {

// The account data cached from the last successful "sync" or "login".
struct UserInfo final {
    std::optional<QString> uuid;
    std::optional<QString> email;
    std::optional<QString> appname;
    // "无订阅" means no plan.
    std::optional<QString> planName;
    std::optional<qint64> days;
    std::optional<QString> code;
    // The session token that account requests send.
    std::optional<QString> token;
    // Date and time separated by a blank.
    std::optional<QString> expired;
    std::optional<QString> useTf;
    std::optional<QString> transfer_enable;
    std::optional<QString> residue;
    std::optional<double> tfPercentage;
    // Codec texts of the node set and of the core configuration.
    std::optional<QString> configsNodes;
    std::optional<QString> clash;

    friend bool operator==(const UserInfo&, const UserInfo&) = default;

    // Reads the members it knows and ignores the others. A text member holding
    // another kind throws AccountRecordError; "days" and "tfPercentage" also
    // accept numeric texts (anything else reads as none).
    static UserInfo fromJson(const Json& json);
    // The fourteen keys in their order, absent members left out.
    Json toJson() const;
};

} // namespace vantorel
