#pragma once

#include "common/Json.h"

#include <QString>

#include <optional>

namespace vantorel {

// The service's panel configuration: the "data" of its "config" answer.
struct PanelAppConfig final {
    std::optional<qint64> isEmailVerify;
    std::optional<qint64> isInviteForce;
    std::optional<QString> appName;
    std::optional<QString> appDescription;
    std::optional<QString> appUrl;
    std::optional<QString> tggroup;
    std::optional<QString> website;
    std::optional<QString> inviteUrl;
    std::optional<QString> chatLink;
    // The chat service's embed script.
    std::optional<QString> chatScript;
    // The currency sign shown before amounts.
    std::optional<QString> currency_symbol;
    std::optional<QString> panelType;

    friend bool operator==(const PanelAppConfig&, const PanelAppConfig&) = default;

    // A member of another kind than its own throws AccountRecordError.
    static PanelAppConfig fromJson(const Json& json);
    Json toJson() const;

    // Panels of the "sspanel" kind count amounts in whole units, the others
    // in hundredths.
    bool countsWholeUnits() const;
    double amountDivisor() const { return countsWholeUnits() ? 1.0 : 100.0; }
};

} // namespace vantorel
