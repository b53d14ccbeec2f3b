#pragma once
// The block of a picture level and its cubes.
//
// ContentCube is a cube tinted with the colour of its picture cell: SetColor keeps the colour and
// Colorize writes it as "_Color" on every renderer of `renderers` (the body when the list is empty).
// It never carries a perk, keeps its colour whatever its hit points, and on its first frame hides its
// background tile only when the tile has an outline effect (which it turns off); a tile without one
// stays visible. ContentLevel gives every cube the same hit points when it first becomes active:
//     low + (high - low) x clamp(difficulty, 0, 1)
// with low and high the powers of the weakest and the strongest ball on the board, replacing the
// designed health, the creative-mode factor and the campaign's difficulty. Main thread only.
#include "engine/core/Color.h"
#include "engine/render/RenderComponents.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/Level.h"

#include <vector>

namespace Orvane::Content {

class ContentCube : public Gameplay::Cube {
    ENGINE_COMPONENT(ContentCube)
public:
    Engine::Color color = Engine::Color::White();
    /// The renderers the picture colour tints; empty means the body.
    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;

    static void Describe(Engine::Fields<ContentCube>& f) {
        f.Base<Gameplay::Cube>()
            .Field("color", &ContentCube::color)
            .Field("renderers", &ContentCube::renderers);
    }

    /// Keeps the colour and tints the renderers with it.
    void SetColor(const Engine::Color& value);
    /// Writes `color` as "_Color" on the renderers.
    void Colorize();
    /// Picture cubes never carry perks.
    void SetPerk() override {}
    void InitBackground() override;

protected:
    void RefreshColor() override;
};

class ContentLevel : public Levels::Level {
    ENGINE_COMPONENT(ContentLevel)
public:
    /// low + (high - low) x clamp(difficulty, 0, 1).
    static float PictureCubeHealth(float low, float high, float difficulty);
    void CalculateDifficulty(const std::vector<Gameplay::Cube*>& cubes) override;
};

} // namespace Orvane::Content
