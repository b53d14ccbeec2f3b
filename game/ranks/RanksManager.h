#pragma once
// Ranks, place and crowns of the player (Global::RanksManager).
//
//   GetRank(points)          walks the ranks: the first whose maxPoints is above `points`, else the last
//                            (isMax), whose own bound is never compared; number is 1-based; an empty
//                            ladder gives nullptr, number 0 and isMax true
//   GetRankProgress(points)  (points - lower) / (bound - lower) in the rank, clamped; 1 in the last rank
//                            or with fewer than two ranks; 0 when a rank has no width
//   GetPlayerPlace(points)   maxPlace + (1 - maxPlace) x clamp(points / maxPoints, 0, 1), truncated
//   GetCrownReward(isLeave)  crownReplayReward when leaving or when the level had been completed before
//                            this launch, else crownReward
// Initialize subscribes to LevelLaunched, which notes whether the picture level being launched was
// already completed and the points at launch (StoredPoints), and gives the level rewards their crown
// row (LevelRewards::SetCrownReward). Points only grow; a crown reward adds them. Main thread only.
#include "game/core/Singleton.h"

#include <cstdint>

namespace Orvane::Ranks {

struct RankConfig;
class RanksParameters;

class RanksManager : public Singleton<RanksManager> {
public:
    ~RanksManager();

    /// Subscribes to the launches and sets the crown source of the level rewards.
    void Initialize();

    int32_t PlayerPoints() const;
    int32_t StoredPoints() const { return storedPoints; }
    /// Adds rank points (saved).
    void AddPoints(int32_t value);

    /// The rank of a points total, its 1-based number and whether it is the last.
    const RankConfig* GetRank(int32_t playerPoints, int32_t& number, bool& isMax) const;
    /// Progress through the current rank, 0..1.
    float GetRankProgress(float playerPoints) const;
    /// The place shown for a points total.
    int32_t GetPlayerPlace(int32_t playerPoints) const;
    /// Crowns for the picture level being played.
    int32_t GetCrownReward(bool isLeave) const;

private:
    const RanksParameters& Parameters() const;
    void OnLevelLaunched();

    bool initialized = false;
    bool isLevelCompleted = false;
    int32_t storedPoints = 0;
};

} // namespace Orvane::Ranks
