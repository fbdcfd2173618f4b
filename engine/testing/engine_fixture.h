#pragma once

// GoogleTest fixture; include it from test code only (the engine library itself does not use GoogleTest).
#include <gtest/gtest.h>

#include "engine/app/director.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/test_support.h"

namespace engine {
namespace testing {

// Every test starts from a reset engine with the log captured, and leaves no scene or manager entry behind.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { resetEngineForTest(options()); }
    void TearDown() override { Director::getInstance()->resetForTest(); }
    // Override to start from another screen or seed.
    virtual EngineTestOptions options() const { return EngineTestOptions(); }

    LogCapture logCapture;
};

}  // namespace testing
}  // namespace engine
