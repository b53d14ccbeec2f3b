#pragma once
// The perks taken in the level being played, and the drawing of perk offers.
//
// Global::PerksManager(), initialised at start-up: it then forgets the perks taken whenever a level is
// cleared (LevelCleared). A perk is used up for the level once it has been taken numberOfDropsPerGame
// times (so a limit of 0 is never offered, not even as a starter perk). It is eligible when it is not
// used up, its effect is usable (PerkBank::IsUsable) and every condition holds:
//     Level   completedLevels + 1 >= level
//     Health  the cannon's health fraction <= health (no cannon: counts as full health)
//     Mode    the game is in that mode
//
// An offer (GeneratePerks) has at most PerksCount perks and never an empty place: the starter perks
// first (in order, skipping used-up ones), then weighted draws from the eligible perks of the bank in
// bank order (r uniform in 1..sum of weights from the engine's global generator; the first perk whose
// running weight sum reaches r), each placed perk leaving the pool. With fewer eligible perks than
// places the offer is shorter. TryRefreshPerks pays the refresh price in gems first and draws a new
// offer (random perks only) only when the payment went through. Main thread only.
#include "game/gameplay/perks/PerkConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Orvane::Perks {

class PerksManager {
public:
    /// Perks in one offer.
    static constexpr size_t PerksCount = 3;

    PerksManager() = default;
    PerksManager(const PerksManager&) = delete;
    PerksManager& operator=(const PerksManager&) = delete;
    ~PerksManager();

    /// Listens to LevelCleared (start-up).
    void Initialize();
    /// At most PerksCount perks: the eligible starter perks first, then weighted draws.
    std::vector<const PerkConfig*> GeneratePerks(const std::vector<const PerkConfig*>& starterPerks) const;
    /// Pays GeneralParameters.refreshPreksPrice in gems and draws a new offer without starter perks;
    /// none (and no draw, nothing spent) when the player cannot pay.
    std::optional<std::vector<const PerkConfig*>> TryRefreshPerks() const;
    /// Taken numberOfDropsPerGame times in this level (used up).
    bool IsPerkSelected(const PerkConfig& perk) const;
    /// Every condition of the perk holds.
    bool CheckConditions(const PerkConfig& perk) const;
    /// Not used up, usable and passing its conditions.
    bool IsEligible(const PerkConfig& perk) const;
    /// Takes the perk: records it, applies its effect, raises PerkSelected.
    void ApplyPerk(const PerkConfig& perk);
    /// The perks taken in this level, in the order taken, one entry per taking.
    std::vector<const PerkConfig*> SelectedPerks() const { return selectedPerks; }
    /// Forgets the perks taken (LevelCleared).
    void Clear() { selectedPerks.clear(); }

private:
    std::vector<const PerkConfig*> selectedPerks;
    // The bank the recorded pointers point into stays loaded while they are kept.
    std::shared_ptr<const PerkBank> bank;
    bool initialized = false;
};

} // namespace Orvane::Perks
