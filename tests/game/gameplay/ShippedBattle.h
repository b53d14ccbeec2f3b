#pragma once
// What a test needs around the shipped main scene when it does not go through the start scene: the
// update loop, the routines holder and the ball, talent and perk managers, with a board of its own.
#include "engine/scene/GameObject.h"
#include "game/balls/BallsManager.h"
#include "game/core/CoroutinesHolder.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/core/UpdateSystem.h"
#include "game/gameplay/perks/PerksManager.h"
#include "game/talents/TalentsManager.h"

#include <vector>

namespace Testing {

/// Resets the game's statics and starts the systems the battle uses, with balls of `boardLevels` on the
/// board (row-major from the first cell).
inline void StartBattleSystems(const std::vector<int>& boardLevels) {
    Orvane::Statics::ResetAll();
    Orvane::EventBus::ClearAllListeners();
    Engine::GameObject::Create("UpdateSystem")->AddComponent<Orvane::UpdateSystem>();
    Engine::GameObject::Create("CoroutinesHolder")->AddComponent<Orvane::CoroutinesHolder>();
    Orvane::Global::BallsManager().Initialize();
    Orvane::Global::TalentsManager().Initialize();
    Orvane::Global::PerksManager().Initialize();
    auto& board = Orvane::Global::BallsManager().GetMatrix();
    for (int i = 0; i < static_cast<int>(boardLevels.size()) && i < board.Width() * board.Height(); ++i)
        board(i % board.Width(), i / board.Width()) = boardLevels[static_cast<size_t>(i)];
}

} // namespace Testing
