#pragma once
// The physics and render layers of the battle field, and which of them touch.
//
// Balls bounce off cubes, walls and the floor and pass through each other; cubes meet only the balls
// and the danger zone's trigger. Configure() writes that matrix into the physics system (it may be
// called any number of times; the level does it when it is created).
namespace Orvane::Gameplay {

class PhysicsLayers {
public:
    static constexpr int Default = 0;
    static constexpr int Cube = 8;
    static constexpr int Ball = 9;
    static constexpr int Wall = 10;
    static constexpr int Floor = 11;
    static constexpr int DangerZone = 12;
    static constexpr int Decoration = 13;

    /// Writes the collision matrix of the battle layers.
    static void Configure();
};

} // namespace Orvane::Gameplay
