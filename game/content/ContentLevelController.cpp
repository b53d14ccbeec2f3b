/*
 * Builds the block of a picture level, tints or removes its cubes, and hands out perk choices as
 * the cubes go. CreateLevel reads the pack and level already chosen in ContentManager, so that
 * choice has to be made first. During play UnregisterCube lets the base class update the cube list
 * and then asks IsPerkStep whether the new progress earns a choice. `receivedPerks` is the only
 * state kept here, and it moves the threshold for the next choice.
 */
#include "game/content/ContentLevelController.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/content/ContentHelper.h"
#include "game/content/ContentLevel.h"
#include "game/content/ContentManager.h"
#include "game/content/ContentParameters.h"
#include "game/core/Global.h"
#include "game/gameplay/CreativesParameters.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::Content::ContentLevelController);

namespace Orvane::Content {

bool ContentLevelController::IsPerkStep(float progress, int32_t perksNumber, int32_t received) {
    if (perksNumber <= 0) return false;
    // Dividing by one more than the number of choices keeps them off both the full and the cleared
    // board: 4 choices give a step of 0.2 and thresholds of 0.8, 0.6, 0.4 and 0.2.
    const float step = 1.0f / static_cast<float>(perksNumber + 1);
    return progress <= 1.0f - step * static_cast<float>(received + 1);
}

Levels::Level* ContentLevelController::CreateLevel() {
    ContentManager& content = Global::ContentManager();
    loadingLevelIndex = content.CurrentLevelIndex();
    const ContentParameters& parameters = Global::ContentParameters();
    const Engine::Asset<Engine::Template>& prefab = parameters.LevelPrefab();
    if (!prefab) {
        Engine::Log::Error("{}: levelPrefab: no picture level template; no level to play",
                           ContentParameters::ResourcePath());
        return nullptr;
    }
    Engine::GameObject* object = Engine::Instantiate(prefab, startLevelPivot.Get());
    ContentLevel* level = object ? object->GetComponent<ContentLevel>() : nullptr;
    if (!level) {
        Engine::Log::Error("{}: the picture level template has no ContentLevel component", prefab->File());
        // The instance already hangs under the pivot, so it is destroyed before giving up.
        if (object) Engine::Destroy(object);
        return nullptr;
    }
    std::vector<ContentCube*> cubes;
    object->GetComponentsInChildren(cubes, true);
    // 260 cubes give a 16 x 16 grid and leave the last four untouched; no cubes give 0, which
    // skips the colouring.
    const int size = static_cast<int>(std::floor(std::sqrt(static_cast<double>(cubes.size()))));
    const Engine::UI::Sprite* image = content.GetCurrentLevelImage();
    if (!image)
        Engine::Log::Error("content pack {} level {}: no picture; the block keeps the template's look",
                           content.CurrentPackID(), content.CurrentLevelIndex());
    if (image && size > 0) {
        const float threshold = parameters.AlphaThreshold();
        for (int r = 0; r < size; ++r) {
            for (int c = 0; c < size; ++c) {
                ContentCube* cube = cubes[static_cast<size_t>(r * size + c)];
                Engine::Color color;
                // Cubes run from the top row, picture cells from the bottom, hence the flipped
                // row: with size 16, cube 16 (r = 1, c = 0) takes cell (0, 14).
                if (ContentHelper::TryGetBlockColor(image, c, size - 1 - r, size, EImageFilterMode::Point,
                                                    threshold, color))
                    cube->SetColor(color);
                else
                    cube->Destroy();
            }
        }
    }
    return level;
}

void ContentLevelController::UnregisterCube(Gameplay::Cube* cube) {
    const std::vector<Gameplay::Cube*>& registered = RegisteredCubes();
    // Asked before the base call, which may change the list.
    const bool wasRegistered = std::find(registered.begin(), registered.end(), cube) != registered.end();
    LevelController::UnregisterCube(cube);
    // Cubes removed before play never registered: nothing is counted yet and no perk is due.
    if (!wasRegistered || MaxCubes() == 0 || IsCompleted()) return;
    const CreativesParameters& creative = Global::CreativesParameters();
    if (creative.CreativeMode() && !creative.UseLevelPerks()) return;
    // Progress is read after the base call. If one drop passes two thresholds, the second choice
    // waits for the next cube.
    if (IsPerkStep(NormalizedProgress(), Global::ContentParameters().PerksNumber(), receivedPerks)) {
        ChoisePerk();
        ++receivedPerks;
    }
}

void ContentLevelController::OnLevelCompleted() {
    Global::ContentManager().CompleteLevel();
}

float ContentLevelController::CoinsValueMultiplier() const {
    return Global::ContentParameters().CoinsRewardMultiplier();
}

} // namespace Orvane::Content
