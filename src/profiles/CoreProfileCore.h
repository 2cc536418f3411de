#pragma once

#include "profiles/ProfileCore.h"

#include <chrono>

namespace vantorel {

class CoreService;

// ProfileCore through the app's core link. Unlike CoreService::validateConfig,
// which gives "" when no answer comes, a missing verdict stays missing here, so
// an unanswered check can never pass for a valid configuration.
class CoreProfileCore final : public ProfileCore {
public:
    static constexpr std::chrono::seconds kValidationLimit { 10 };

    explicit CoreProfileCore(CoreService& service);

    QCoro::Task<std::optional<QString>> validateConfigFile(QString path) override;
    QCoro::Task<QString> deleteFile(QString path) override;

private:
    CoreService& m_service;
};

} // namespace vantorel
