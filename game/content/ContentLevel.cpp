#include "game/content/ContentLevel.h"

#include "game/balls/BallsManager.h"
#include "game/content/ContentParameters.h"
#include "game/core/Global.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Orvane::Content::ContentCube);
ENGINE_REGISTER_COMPONENT(Orvane::Content::ContentLevel);

namespace Orvane::Content {

void ContentCube::SetColor(const Engine::Color& value) {
    color = value;
    Colorize();
}

void ContentCube::Colorize() {
    if (renderers.empty()) {
        if (Engine::MeshRenderer* r = body.Get()) r->SetColor("_Color", color);
        return;
    }
    for (const Engine::Ref<Engine::MeshRenderer>& ref : renderers)
        if (Engine::MeshRenderer* r = ref.Get()) r->SetColor("_Color", color);
}

void ContentCube::RefreshColor() {
    // The picture's colour stays whatever the hit points; until a cell colours it, the template's.
}

void ContentCube::InitBackground() {
    Engine::GameObject* tile = background.Get();
    if (!tile) return;
    if (Engine::Outline* outline = tile->GetComponent<Engine::Outline>()) {
        outline->SetEnabled(false);
        tile->SetActive(false);
    }
}

float ContentLevel::PictureCubeHealth(float low, float high, float difficulty) {
    return low + (high - low) * std::clamp(difficulty, 0.0f, 1.0f);
}

void ContentLevel::CalculateDifficulty(const std::vector<Gameplay::Cube*>& cubes) {
    const Balls::BallsManager& balls = Global::BallsManager();
    // An empty board (no ball to measure) would give cubes that cannot be hit to death.
    const float health = std::max(1.0f, PictureCubeHealth(balls.GetMinPower(), balls.GetMaxPower(),
                                                          Global::ContentParameters().Difficulty()));
    for (Gameplay::Cube* cube : cubes)
        cube->SetDifficulty(health);
}

} // namespace Orvane::Content
