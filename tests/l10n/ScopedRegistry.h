#pragma once

#include "l10n/MessageRegistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantorel::l10n::test {

// Each test starts as the process does at launch: no language loaded yet.
class FreshRegistry : public ::testing::Test {
protected:
    void SetUp() override { m_previous = MessageRegistry::install(m_registry.get()); }
    void TearDown() override { MessageRegistry::install(m_previous); }

    MessageRegistry& registry() { return *m_registry; }
    void load(const QString& localeText) { m_registry->loadAppLocalizations(*parseLocaleText(localeText)); }

private:
    std::unique_ptr<MessageRegistry> m_registry = std::make_unique<MessageRegistry>();
    MessageRegistry* m_previous = nullptr;
};

} // namespace vantorel::l10n::test
