/*
 * Clears the whole matrix among the six battle layers, then enables the pairs that touch; pairs
 * with other layers are not written.
 */
#include "game/gameplay/PhysicsLayers.h"

#include "engine/physics/Physics.h"

#include <array>

namespace Orvane::Gameplay {

void PhysicsLayers::Configure() {
    constexpr std::array<int, 6> battle = {Cube, Ball, Wall, Floor, DangerZone, Decoration};
    // Includes a == b, so balls ignore balls and cubes ignore cubes.
    for (int a : battle)
        for (int b : battle)
            Engine::PhysicsSystem::SetLayersCollide(a, b, false);
    auto meet = [](int a, int b) { Engine::PhysicsSystem::SetLayersCollide(a, b, true); };
    meet(Ball, Cube);
    meet(Ball, Wall);
    meet(Ball, Floor);
    meet(Cube, DangerZone);
}

} // namespace Orvane::Gameplay
