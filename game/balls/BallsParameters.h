#pragma once
// Configuration of the ball board (assets/Parameters/BallsParameters.json).
//
// inventorySizes[k] is the board's (width, height) after k inventory upgrades; entry 0 is a new game's
// board. Entries are expected not to shrink in either direction. Prices are soft currency; speed is
// world units per second. `balls` holds the look of each level from level 1 on; a level beyond the
// list reuses the looks from the start (entry (level - 1) mod count), so the list does not limit the
// levels.
#include "engine/core/Color.h"
#include "engine/scene/Template.h"
#include "game/core/StaticConfigAsset.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Balls {

/// The look of one ball level: its board icon, the template the cannon fires, and how it shows.
struct BallInfo {
    /// Sprite resource path shown on the board.
    std::string Icon;
    /// Template of the ball the cannon fires (its root carries the ball's body and collider).
    Engine::Asset<Engine::Template> Ball;
    /// Body colour and the colour of its glow.
    Engine::Color Color = Engine::Color::White();
    Engine::Color GlowColor = Engine::Color::White();
    /// HDR strength of the glow (0 = none, above 1 blooms).
    float Glow = 0.0f;
    /// Diameter in world units.
    float Size = 0.5f;

    static void Describe(Engine::Fields<BallInfo>& f) {
        f.Field("Icon", &BallInfo::Icon)
            .Field("Ball", &BallInfo::Ball)
            .Field("Color", &BallInfo::Color)
            .Field("GlowColor", &BallInfo::GlowColor)
            .Field("Glow", &BallInfo::Glow)
            .Field("Size", &BallInfo::Size);
    }
};

class BallsParameters : public StaticConfigAsset<BallsParameters> {
public:
    ORVANE_ASSET_NAME(BallsParameters)

    const std::vector<glm::ivec2>& InventorySizes() const { return inventorySizes; }
    int32_t InitialPrice() const { return initialPrice; }
    int32_t PriceStep() const { return priceStep; }
    float Speed() const { return speed; }
    const std::vector<BallInfo>& Balls() const { return balls; }

    static void Describe(Engine::Fields<BallsParameters>& f) {
        f.Field("inventorySizes", &BallsParameters::inventorySizes)
            .Field("initialPrice", &BallsParameters::initialPrice)
            .Field("priceStep", &BallsParameters::priceStep)
            .Field("speed", &BallsParameters::speed)
            .Field("balls", &BallsParameters::balls);
    }

private:
    std::vector<glm::ivec2> inventorySizes;
    int32_t initialPrice = 0;
    int32_t priceStep = 0;
    float speed = 0.0f;
    std::vector<BallInfo> balls;
};

} // namespace Orvane::Balls
