#pragma once
// Configuration of the ball board (assets/Parameters/BallsParameters.json).
//
// inventorySizes[k] is the board's (width, height) after k inventory upgrades; entry 0 is a new game's
// board. Entries are expected not to shrink in either direction. Prices are soft currency; speed is
// world units per second.
#include "game/core/StaticConfigAsset.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace Orvane::Balls {

class BallsParameters : public StaticConfigAsset<BallsParameters> {
public:
    ORVANE_ASSET_NAME(BallsParameters)

    const std::vector<glm::ivec2>& InventorySizes() const { return inventorySizes; }
    int32_t InitialPrice() const { return initialPrice; }
    int32_t PriceStep() const { return priceStep; }
    float Speed() const { return speed; }

    static void Describe(Engine::Fields<BallsParameters>& f) {
        f.Field("inventorySizes", &BallsParameters::inventorySizes)
            .Field("initialPrice", &BallsParameters::initialPrice)
            .Field("priceStep", &BallsParameters::priceStep)
            .Field("speed", &BallsParameters::speed);
    }

private:
    std::vector<glm::ivec2> inventorySizes;
    int32_t initialPrice = 0;
    int32_t priceStep = 0;
    float speed = 0.0f;
};

} // namespace Orvane::Balls
