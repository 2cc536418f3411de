#pragma once

// A private home folder with the app's folders looked up afresh inside it.

#include "common/AppPaths.h"

#include "TempHome.h"

namespace vantorel::test {

class FreshPathsHome : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        AppPaths::resetInstance();
    }
    void TearDown() override
    {
        AppPaths::resetInstance();
        TempHome::TearDown();
    }
};

} // namespace vantorel::test
