/*
 * Sets up dashboard tests with an app controller over a fresh provider container and session
 * actions that record instead of acting. The members are built before the constructor body runs,
 * which then attaches the controller to the container and registers the recorder. Tests can then
 * read the recorded calls.
 */
#pragma once

#include "common/Debouncer.h"
#include "store/AppController.h"
#include "store/CoreActions.h"
#include "store/ProviderContainer.h"

#include <QList>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace vantorel::test {

// Records the session calls that reach the controller.
class RecordingCoreActions final : public CoreActions {
public:
    QCoro::Task<QString> applyProfile(bool, bool) override { co_return QString(); }
    QCoro::Task<void> updateRunningStatus(bool running, bool isInit) override
    {
        // Kept in call order as (running, isInit).
        calls.append({ running, isInit });
        co_return;
    }
    QCoro::Task<void> updateGroups() override { co_return; }
    QList<std::pair<bool, bool>> calls;
};

class DashboardFixture : public ::testing::Test {
protected:
    DashboardFixture()
        : container(std::make_unique<ProviderContainer>(makeStartupAppState(13, Brightness::light), Config {}, std::nullopt))
    {
        controller.attach(nullptr, *container);
        controller.registerCoreActions(&actions);
    }
    std::unique_ptr<ProviderContainer> container;
    AppController controller;
    RecordingCoreActions actions;
    Debouncer debouncer;
};

} // namespace vantorel::test
