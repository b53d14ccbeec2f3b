#pragma once
// What a cube that reaches the danger zone hurts: the player's cannon.
//
// The cannon of a level's scene implements this and publishes itself with SetInstance when it is
// created (clearing it when destroyed); Global::PlayerShip() returns it, or nullptr while no cannon
// lives. Main thread only.

namespace Orvane::Gameplay {

class IPlayerShip {
public:
    virtual ~IPlayerShip() = default;
    /// The cannon has been destroyed.
    virtual bool IsDead() const = 0;
    /// Takes `value` hit points from the cannon's health.
    virtual void DealDamage(float value) = 0;

    /// The live cannon, or nullptr.
    static IPlayerShip* Instance() { return instance; }
    /// Publishes the live cannon (nullptr withdraws it).
    static void SetInstance(IPlayerShip* ship) { instance = ship; }
    /// Withdraws `ship` if it is the published one.
    static void ClearInstance(const IPlayerShip* ship) {
        if (instance == ship) instance = nullptr;
    }

private:
    static inline IPlayerShip* instance = nullptr;
};

} // namespace Orvane::Gameplay
