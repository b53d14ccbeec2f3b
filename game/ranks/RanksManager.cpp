/*
 * Serves the player's rank, place, name and avatar by combining the saved ranks record with the
 * configured ladder and the content packs. Reads and changes pass through to the saved record, and
 * name and avatar changes are then announced on the event bus. Initialize must run before levels
 * start: it supplies the crown reward source and subscribes to level launches. Each launch stores
 * whether the level was already completed, and GetCrownReward later relies on that stored answer.
 */
#include "game/ranks/RanksManager.h"

#include "engine/core/Log.h"
#include "game/content/ContentManager.h"
#include "game/content/ContentParameters.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/gameplay/LevelRewards.h"
#include "game/progress/PlayerProgress.h"
#include "game/ranks/RanksParameters.h"

#include <algorithm>

namespace Orvane::Ranks {

bool RanksParameters::Validate(std::string_view file) const {
    bool ok = true;
    if (ranks.empty()) {
        Engine::Log::Error("{}: ranks: the ladder is empty; no rank is shown", file);
        ok = false;
    }
    // The first rank has none before it, and the last rank's bound is never read by GetRank or
    // GetRankProgress, so both are left out: with four ranks only indexes 1 and 2 are checked.
    for (size_t i = 1; i + 1 < ranks.size(); ++i) {
        if (ranks[i].maxPoints <= ranks[i - 1].maxPoints) {
            Engine::Log::Error("{}: ranks/{}/maxPoints: {} is not above the rank before ({})", file, i,
                               ranks[i].maxPoints, ranks[i - 1].maxPoints);
            ok = false;
        }
    }
    if (maxPoints <= 0) {
        Engine::Log::Error("{}: maxPoints: {} is not positive; every player is at place 1", file, maxPoints);
        ok = false;
    }
    return ok;
}

RanksManager::~RanksManager() {
    // The subscription holds this object's address, so it has to be removed before the object is
    // gone.
    EventBus::LevelLaunched.Unsubscribe(this, &RanksManager::OnLevelLaunched);
}

const RanksParameters& RanksManager::Parameters() const {
    return Global::RanksParameters();
}

// Can be called again: the parameters are checked, the points reread and the crown source set each
// time, but the launch handler is subscribed once. Validation problems are only logged and do not
// stop the setup.
void RanksManager::Initialize() {
    Parameters().Validate(RanksParameters::ResourcePath());
    storedPoints = PlayerPoints();
    // The level rewards ask through a plain source, so they need no include of this room.
    Flow::LevelRewards::SetCrownReward(
        [](bool isLeave) { return Global::RanksManager().GetCrownReward(isLeave); });
    if (initialized) return;
    initialized = true;
    EventBus::LevelLaunched.Subscribe(this, &RanksManager::OnLevelLaunched);
}

int32_t RanksManager::PlayerPoints() const {
    return Global::PlayerProgress().RanksData().PlayerPoints();
}

// Not const, because the first read of an empty name generates and saves one.
const std::string& RanksManager::PlayerName() {
    return Global::PlayerProgress().RanksData().PlayerName();
}

const AvatarID& RanksManager::PlayerAvatar() const {
    return Global::PlayerProgress().RanksData().PlayerAvatar();
}

// Lists the default avatar first, then one per level in pack order, locked ones included;
// IsAvatarUnlocked tells them apart.
std::vector<AvatarID> RanksManager::GetAllAvatars() const {
    std::vector<AvatarID> avatars{AvatarID()};
    const Content::ContentManager& content = Global::ContentManager();
    for (const Content::ContentPackConfig& pack : Global::ContentParameters().Packs()) {
        const int32_t count = content.GetLevelsCount(pack.id);
        for (int32_t j = 0; j < count; ++j)
            avatars.emplace_back(pack.id, j);
    }
    return avatars;
}

bool RanksManager::IsAvatarUnlocked(const AvatarID& avatar) const {
    if (avatar.PackID == 0) return true;
    Content::ContentManager& content = Global::ContentManager();
    // A picture the packs no longer have is not asked about, so no record is made for a gone pack.
    if (avatar.LevelIndex < 0 || avatar.LevelIndex >= content.GetLevelsCount(avatar.PackID)) return false;
    return content.IsLevelCompleted(avatar.PackID, avatar.LevelIndex);
}

// Returns a reference to an asset held by the parameters or the level info, so no copy is made.
// Default, negative and out-of-range avatars give the fallback, which covers a saved avatar whose
// level no longer exists.
const Engine::Asset<Engine::UI::Sprite>& RanksManager::GetAvatarSprite(const AvatarID& avatar) const {
    const Engine::Asset<Engine::UI::Sprite>& fallback = Parameters().DefaultAvatar();
    if (avatar.PackID == 0 || avatar.LevelIndex < 0) return fallback;
    // The playable levels, so an avatar's index means the same level as the level list's.
    const std::vector<const Content::ContentLevelInfo*>& levels =
        Global::ContentManager().GetLevels(avatar.PackID);
    if (static_cast<size_t>(avatar.LevelIndex) >= levels.size()) return fallback;
    return levels[static_cast<size_t>(avatar.LevelIndex)]->Icon;
}

void RanksManager::SetPlayerName(std::string name) {
    Global::PlayerProgress().RanksData().SetPlayerName(std::move(name));
    // Raised after the record is changed, so listeners that read the name get the new one.
    EventBus::PlayerNameChanged.Raise();
}

void RanksManager::SetPlayerAvatar(const AvatarID& avatar) {
    Global::PlayerProgress().RanksData().SetPlayerAvatar(avatar);
    EventBus::PlayerAvatarChanged.Raise();
}

void RanksManager::AddPoints(int32_t value) {
    Global::PlayerProgress().RanksData().AddPlayerPoints(value);
}

// A bound belongs to the next rank. With bounds 100 and 300 before a last rank, 99 points give
// number 1, 100 give number 2, and 300 give number 3 with isMax set. An empty ladder returns null
// with number 0 and isMax true.
const RankConfig* RanksManager::GetRank(int32_t playerPoints, int32_t& number, bool& isMax) const {
    const std::vector<RankConfig>& ranks = Parameters().Ranks();
    number = 0;
    isMax = true;
    for (size_t i = 0; i < ranks.size(); ++i) {
        number = static_cast<int32_t>(i) + 1;
        // The last rank is open-ended, so the loop stops before comparing with its bound.
        if (i + 1 == ranks.size()) break;
        if (playerPoints < ranks[i].maxPoints) {
            isMax = false;
            return &ranks[i];
        }
    }
    return ranks.empty() ? nullptr : &ranks.back();
}

// Gives the share of the current rank already covered: with bounds 100 and 300 before a last rank,
// 150 points give (150 - 100) / 200 = 0.25. The last rank, or a ladder of one rank or none, counts
// as full.
float RanksManager::GetRankProgress(float playerPoints) const {
    const std::vector<RankConfig>& ranks = Parameters().Ranks();
    if (ranks.size() <= 1) return 1.0f;
    for (size_t i = 0; i + 1 < ranks.size(); ++i) {
        const float bound = static_cast<float>(ranks[i].maxPoints);
        if (playerPoints < bound) {
            const float lower = i == 0 ? 0.0f : static_cast<float>(ranks[i - 1].maxPoints);
            // Avoids dividing by zero when the first bound is 0 and the points are negative.
            if (lower == bound) return 0.0f;
            return std::clamp((playerPoints - lower) / (bound - lower), 0.0f, 1.0f);
        }
    }
    return 1.0f;
}

// Slides in a straight line from MaxPlace at 0 points to place 1 at MaxPoints, dropping the
// fraction. With MaxPlace 1000 and MaxPoints 500, 250 points give 1000 - 999 * 0.5 = 500.5, so
// place 500.
int32_t RanksManager::GetPlayerPlace(int32_t playerPoints) const {
    const RanksParameters& p = Parameters();
    const float t =
        p.MaxPoints() > 0
            ? std::clamp(static_cast<float>(playerPoints) / static_cast<float>(p.MaxPoints()), 0.0f, 1.0f)
            : 1.0f;
    return static_cast<int32_t>(static_cast<float>(p.MaxPlace()) +
                                (1.0f - static_cast<float>(p.MaxPlace())) * t);
}

int32_t RanksManager::GetCrownReward(bool isLeave) const {
    const RanksParameters& p = Parameters();
    // The || is evaluated before the ?:, so leaving or replaying a completed level each give the
    // replay reward.
    return isLeave || isLevelCompleted ? p.CrownReplayReward() : p.CrownReward();
}

void RanksManager::OnLevelLaunched() {
    // Asked only in a picture level, so a campaign launch adds no pack record.
    Content::ContentManager& content = Global::ContentManager();
    // Taken at launch, so completing the level during this run does not turn its first reward into
    // the replay one. Outside content mode the && stops early and the flag is false.
    isLevelCompleted = content.IsContentMode() &&
                       content.IsLevelCompleted(content.CurrentPackID(), content.CurrentLevelIndex());
    storedPoints = PlayerPoints();
}

} // namespace Orvane::Ranks
