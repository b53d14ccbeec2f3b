/*
 * Puts the game's shared state around the headless engine for one test and removes it afterwards.
 * SetUp starts the engine first, because the store opens in the data folder made there. Old state
 * is dropped before the manual clock and the store are put in place, and TearDown ends the engine
 * last.
 */
#include "support/GameTest.h"

#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/CoroutinesHolder.h"
#include "game/core/EventBus.h"
#include "game/core/Statics.h"
#include "game/core/TimeManager.h"
#include "game/core/UpdateSystem.h"

namespace Testing {

namespace {
void DropGameState() {
    Orvane::Statics::ResetAll();
    Orvane::EventBus::ClearAllListeners();
    Orvane::TimeManager::Reset();
}
} // namespace

void GameTest::SetUp() {
    EngineTest::SetUp();
    DropGameState();
    clock = std::make_shared<Engine::ManualClock>(kStartUnix, 0);
    Engine::SystemClock::SetOverride(clock);
    ASSERT_TRUE(Engine::KeyValueStore::Instance().Open(data->Path()));
    updateSystem = Engine::GameObject::Create("UpdateSystem")->AddComponent<Orvane::UpdateSystem>();
    holder = Engine::GameObject::Create("CoroutinesHolder")->AddComponent<Orvane::CoroutinesHolder>();
}

void GameTest::TearDown() {
    // Dropped while the store is still open and the manual clock still set.
    DropGameState();
    Engine::KeyValueStore::Instance().Close();
    Engine::SystemClock::ClearOverride();
    EngineTest::TearDown();
}

std::string GameTest::StoredProgress() {
    return Engine::KeyValueStore::Instance().GetString("Progress", "");
}

} // namespace Testing
