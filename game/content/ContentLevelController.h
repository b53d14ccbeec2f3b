#pragma once
// The level flow of a picture level (the content scene's LevelController).
//
// CreateLevel makes the block from ContentParameters.levelPrefab under `startLevelPivot`: its picture
// cubes, in child order, form a size x size grid (size = floor(sqrt(cube count))) read from the top
// row down and left to right; the cube at r x size + c takes cell (c, size - 1 - r) of the chosen
// level's picture with Point sampling. A transparent cell's cube is removed before its first frame, so
// it never registers, leaves no tile and counts for nothing; cubes beyond size x size keep their
// template look. There is no level config, hence no starter perks.
//
// Perks come at fixed fractions of cubes left instead of perk cubes: with p = perksNumber and r the
// choices given so far, a cube unregistered while the progress is at or below 1 - (r + 1) / (p + 1)
// gives one more choice (at most one per cube; p = 3 gives them at 75 %, 50 % and 25 % left). Nothing
// is counted until a cube has registered (no 0 / 0 on the removals before play), nor in creative mode
// with its level perks off. A win advances the pack (ContentManager::CompleteLevel) instead of the
// campaign, and coins are scaled by coinsRewardMultiplier. Main thread only.
#include "game/gameplay/LevelController.h"

namespace Orvane::Content {

class ContentLevelController : public Flow::LevelController {
    ENGINE_COMPONENT(ContentLevelController)
public:
    static void Describe(Engine::Fields<ContentLevelController>& f) { f.Base<Flow::LevelController>(); }

    int32_t ReceivedPerks() const { return receivedPerks; }
    /// Whether a cube leaving at `progress` (cubes left / cubes) gives the next of `perksNumber`
    /// choices after `received` were given.
    static bool IsPerkStep(float progress, int32_t perksNumber, int32_t received);

    void UnregisterCube(Gameplay::Cube* cube) override;

protected:
    Levels::Level* CreateLevel() override;
    void OnLevelCompleted() override;
    float CoinsValueMultiplier() const override;

private:
    int32_t receivedPerks = 0;
};

} // namespace Orvane::Content
