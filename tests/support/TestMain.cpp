// Shared main for every test program: quiet logging unless a test asks for it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Warn);
    return RUN_ALL_TESTS();
}
