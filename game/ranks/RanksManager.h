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
//   GetAllAvatars()          the default avatar (0, 0), then (pack id, j) for every playable level j of
//                            every pack, in the packs' order
//   IsAvatarUnlocked(id)     the default always; a picture once its level is completed (never one the
//                            packs no longer have)
//   GetAvatarSprite(id)      the level's picture; the default avatar for pack 0, an unknown pack or an
//                            index past the pack's playable levels (a pack removed from the data)
//   PlayerName()             the saved name; the first read of an empty one makes "Player_NNNNN" and saves
// SetPlayerName and SetPlayerAvatar save and raise PlayerNameChanged / PlayerAvatarChanged. The name is
// the player's own text: whatever shows it shows it as plain text (no rich-text tags).
// Initialize subscribes to LevelLaunched, which notes whether the picture level being launched was
// already completed and the points at launch (StoredPoints), and gives the level rewards their crown
// row (LevelRewards::SetCrownReward). Points only grow; a crown reward adds them. Main thread only.
#include "engine/ui/Sprite.h"
#include "game/core/Singleton.h"
#include "game/progress/RanksData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Ranks {

struct RankConfig;
class RanksParameters;

class RanksManager : public Singleton<RanksManager> {
public:
    ~RanksManager();

    /// Subscribes to the launches and sets the crown source of the level rewards.
    void Initialize();

    int32_t PlayerPoints() const;
    /// The player's name (made and saved on the first read of an empty one).
    const std::string& PlayerName();
    const AvatarID& PlayerAvatar() const;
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

    /// Every avatar, unlocked or not: the default first, then each pack's pictures in order.
    std::vector<AvatarID> GetAllAvatars() const;
    /// Whether the player may choose the avatar.
    bool IsAvatarUnlocked(const AvatarID& avatar) const;
    /// The picture of an avatar (the default avatar's for anything unknown).
    const Engine::Asset<Engine::UI::Sprite>& GetAvatarSprite(const AvatarID& avatar) const;
    /// Saves the name and raises PlayerNameChanged.
    void SetPlayerName(std::string name);
    /// Saves the avatar and raises PlayerAvatarChanged.
    void SetPlayerAvatar(const AvatarID& avatar);

private:
    const RanksParameters& Parameters() const;
    void OnLevelLaunched();

    bool initialized = false;
    bool isLevelCompleted = false;
    int32_t storedPoints = 0;
};

} // namespace Orvane::Ranks
