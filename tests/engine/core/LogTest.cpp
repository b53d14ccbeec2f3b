/*
 * Checks that a Capture holds the formatted lines logged during its life and none from before.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

TEST(Log, CaptureSeesLinesOnlyWhileAlive) {
    Engine::Log::Info("before");
    {
        Engine::Log::Capture capture;
        Engine::Log::Warn("value {} of {}", 3, "x");
        EXPECT_TRUE(capture.Contains("value 3 of x"));
        EXPECT_EQ(capture.Count("before"), 0);
    }
}
