#pragma once
// A headless engine with the game's core around it, for game tests: the store open in the test's own
// data folder, a manual wall clock, the update dispatcher and the routines holder in the scene, and
// every lazily created manager, asset, bank, the progress and all event listeners dropped before and
// after each test.
#include "support/EngineTest.h"

#include "engine/core/SystemClock.h"

#include <memory>
#include <string>

namespace Orvane {
class UpdateSystem;
class CoroutinesHolder;
} // namespace Orvane

namespace Testing {

class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The text stored under "Progress" (empty when absent).
    static std::string StoredProgress();

    /// 2024-03-10 12:00:00 UTC, the instant the manual clock starts at.
    static constexpr int64_t kStartUnix = 1710072000;
    std::shared_ptr<Engine::ManualClock> clock;
    Orvane::UpdateSystem* updateSystem = nullptr;
    Orvane::CoroutinesHolder* holder = nullptr;
};

} // namespace Testing
