#pragma once
// Saved state of the battle pass (PlayerProgress.battlePassData). Every mutator saves the whole
// progress at once; experience saturates instead of overflowing.
#include "engine/scene/Reflect.h"

#include <cstdint>
#include <vector>

namespace Orvane::BattlePass {

class BattlePassData {
public:
    bool IsActiveSeason() const { return isActiveSeason; }
    int32_t CompletedSeasons() const { return seasonCompleted; }
    int64_t StartSeasonTime() const { return startSeasonTime; }
    int32_t SeasonExperience() const { return seasonExperience; }
    const std::vector<int32_t>& FreeRewardReceive() const { return freeRewardReceive; }
    const std::vector<int32_t>& PremiumRewardReceive() const { return premiumRewardReceive; }
    const std::vector<int32_t>& PurchasedSeasons() const { return purchasedSeasons; }

    /// A season starts now: no experience, no claimed rewards; saves.
    void StartSeason();
    /// The season ends and is counted; saves.
    void EndSeason();
    /// Adds experience, raises BattlePassSeasonExperienceChanged, then saves.
    void AddExperience(int32_t experience);
    /// Records a claimed stage index on the free or premium track; saves.
    void AddRewardIndex(int32_t index, bool isPremium);
    bool ContainsIndex(int32_t index, bool isPremium) const;
    /// Records a bought premium track; saves.
    void PurchaseSeason(int32_t id);
    /// Whether the premium track of a season was bought.
    bool IsPurchased(int32_t id) const;

    template <class F> static void Describe(F& f) {
        f.Field("isActiveSeason", &BattlePassData::isActiveSeason)
            .Field("seasonCompleted", &BattlePassData::seasonCompleted)
            .Field("startSeasonTime", &BattlePassData::startSeasonTime)
            .Field("seasonExperience", &BattlePassData::seasonExperience)
            .Field("freeRewardReceive", &BattlePassData::freeRewardReceive)
            .Field("premiumRewardReceive", &BattlePassData::premiumRewardReceive)
            .Field("purchasedSeasons", &BattlePassData::purchasedSeasons);
    }

private:
    bool isActiveSeason = false;
    int32_t seasonCompleted = 0;
    int64_t startSeasonTime = 0;
    int32_t seasonExperience = 0;
    std::vector<int32_t> freeRewardReceive;
    std::vector<int32_t> premiumRewardReceive;
    std::vector<int32_t> purchasedSeasons;
};

} // namespace Orvane::BattlePass
