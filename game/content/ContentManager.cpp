/*
 * Decides which picture levels can be played, starts them, and answers for purchases, likes and
 * progress. Initialize fills `playable`, one list per pack in parameter order, and the level
 * queries read it, so it has to run before them. The player's record lives in ContentData, reached
 * through PlayerProgress. RunLevel stores the chosen pack and level; the picture lookup, the play
 * count and CompleteLevel work from that pair until the next run. The lookup and checks of
 * ContentParameters are defined here too.
 */
#include "game/content/ContentManager.h"

#include "engine/core/Log.h"
#include "game/audio/SoundConfig.h"
#include "game/content/ContentHelper.h"
#include "game/content/ContentParameters.h"
#include "game/core/EventBus.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/core/IGameController.h"
#include "game/core/TimeManager.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace Orvane::Content {

namespace {
// Lets GetLevels return a reference even when no pack matches.
const std::vector<const ContentLevelInfo*> kNoLevels;

int32_t TruncatedCount(double value) {
    // Written as a negated comparison so that NaN also gives 0.
    if (!(value > 0.0)) return 0;
    // Converting a double beyond the int32_t range is undefined behaviour, so large values stop at
    // the maximum before the cast.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}
} // namespace

// The pointer leads into `packs`, so it must not be kept across a change to that vector.
const ContentPackConfig* ContentParameters::GetContentPackConfig(int32_t id) const {
    for (const ContentPackConfig& pack : packs)
        if (pack.id == id) return &pack;
    return nullptr;
}

// Goes on after a failure so that one run reports every problem it checks for; it changes no data,
// and Initialize carries on whatever the result.
bool ContentParameters::Validate(std::string_view file) const {
    bool ok = true;
    if (refreshLikesPlaysInterval <= 0) {
        Engine::Log::Error("{}: refreshLikesPlaysInterval: {} is not a positive number of seconds; the "
                           "likes and plays stay at their initial counts",
                           file, refreshLikesPlaysInterval);
        ok = false;
    }
    std::set<int32_t> ids;
    for (size_t i = 0; i < packs.size(); ++i) {
        const ContentPackConfig& pack = packs[i];
        if (!ids.insert(pack.id).second) {
            Engine::Log::Error("{}: packs/{}: id {} is used by an earlier pack; only the first is found",
                               file, i, pack.id);
            ok = false;
        }
        if (pack.levels.empty()) {
            Engine::Log::Error("{}: packs/{} ({}): the pack has no levels", file, i, pack.title);
            ok = false;
        }
        if (pack.price < 0) {
            Engine::Log::Error("{}: packs/{} ({}): price {} is negative; the pack is free", file, i,
                               pack.title, pack.price);
            ok = false;
        }
    }
    return ok;
}

ContentManager::~ContentManager() {
    EventBus::LevelLaunched.Unsubscribe(this, &ContentManager::OnLevelLaunched);
    EventBus::LevelCleared.Unsubscribe(this, &ContentManager::OnLevelCleared);
}

ContentData& ContentManager::Data() {
    return Global::PlayerProgress().ContentData();
}

const ContentParameters& ContentManager::Parameters() const {
    return Global::ContentParameters();
}

// May be called again: the playable lists are rebuilt each time, while the event handlers are
// attached only on the first call.
void ContentManager::Initialize() {
    const ContentParameters& parameters = Parameters();
    const std::string file = ContentParameters::ResourcePath();
    parameters.Validate(file);
    // The grid the levels are made of: a picture must give it at least one cube to be winnable.
    const int size =
        static_cast<int>(std::floor(std::sqrt(static_cast<double>(std::max(0, parameters.CubesCount())))));
    playable.clear();
    for (size_t p = 0; p < parameters.Packs().size(); ++p) {
        const ContentPackConfig& pack = parameters.Packs()[p];
        std::vector<const ContentLevelInfo*> levels;
        for (size_t l = 0; l < pack.levels.size(); ++l) {
            const ContentLevelInfo& level = pack.levels[l];
            if (!level.Icon) {
                Engine::Log::Error("{}: packs/{}/levels/{}/Icon: pack {} level {} ({}) has no picture; it is "
                                   "left out of the pack",
                                   file, p, l, pack.id, l, level.Name);
                continue;
            }
            // A cubesCount of 0 or less makes the size 0, which has no cells, so every level is
            // then left out.
            if (ContentHelper::CountOpaqueCells(level.Icon.get(), size, parameters.AlphaThreshold()) == 0) {
                Engine::Log::Error(
                    "{}: packs/{}/levels/{}/Icon: the picture of pack {} level {} ({}) has no "
                    "cell opaque enough for a cube on a {}x{} grid; it is left out of the pack",
                    file, p, l, pack.id, l, level.Name, size, size);
                continue;
            }
            // Points into the parameters' packs, so editing those requires another Initialize.
            // Leaving a level out shifts the later ones: without level 1, the configured level 2
            // is played and saved as index 1.
            levels.push_back(&level);
        }
        // Pushed even when empty, because GetLevels pairs `playable[i]` with `packs[i]`.
        playable.push_back(std::move(levels));
    }
    if (initialized) return;
    initialized = true;
    EventBus::LevelLaunched.Subscribe(this, &ContentManager::OnLevelLaunched);
    EventBus::LevelCleared.Subscribe(this, &ContentManager::OnLevelCleared);
}

const std::vector<const ContentLevelInfo*>& ContentManager::GetLevels(int32_t packID) const {
    const std::vector<ContentPackConfig>& packs = Parameters().Packs();
    // Bounded by both sizes, so before Initialize a known pack simply has no levels.
    for (size_t i = 0; i < packs.size() && i < playable.size(); ++i)
        if (packs[i].id == packID) return playable[i];
    return kNoLevels;
}

int32_t ContentManager::GetLevelsCount(int32_t packID) const {
    return static_cast<int32_t>(GetLevels(packID).size());
}

// With 2 levels completed, indices 0 to 2 are unlocked and 0 and 1 completed. Neither the index
// range nor the pack's purchase is checked here; RunLevel does both.
bool ContentManager::IsLevelUnlocked(int32_t packID, int32_t levelIndex) {
    return Data().GetCompletedLevels(packID) >= levelIndex;
}

bool ContentManager::IsLevelCompleted(int32_t packID, int32_t levelIndex) {
    return levelIndex < Data().GetCompletedLevels(packID);
}

bool ContentManager::IsContentPackUnlocked(int32_t id) {
    // An unknown id has price 0 and so counts as unlocked; callers that need a real pack must
    // check for it separately.
    return Data().IsContentPackPurchased(id) || GetContentPackPrice(id) <= 0;
}

int32_t ContentManager::GetContentPackPrice(int32_t id) const {
    const ContentPackConfig* pack = Parameters().GetContentPackConfig(id);
    return pack ? std::max(0, pack->price) : 0;
}

bool ContentManager::PurchaseContentPack(int32_t id) {
    if (!Parameters().GetContentPackConfig(id)) {
        Engine::Log::Error("content pack {}: no such pack in {}; nothing bought", id,
                           ContentParameters::ResourcePath());
        return false;
    }
    // Returning before the spend keeps a repeated purchase from charging twice.
    if (Data().IsContentPackPurchased(id)) return true;
    // Marked only when the gems were really spent: a refused spend leaves the pack locked.
    if (!CurrencyTypeExtensions::Spend(ECurrencyType::Hard, GetContentPackPrice(id))) return false;
    Data().PurchaseContentPack(id);
    return true;
}

bool ContentManager::IsLikedPack(int32_t id) {
    return Data().IsLiked(id);
}

void ContentManager::SwitchLikePack(int32_t id) {
    Data().SwitchLike(id);
    EventBus::ContentPackLikeSwitched.Raise(id);
    // Read after the toggle, so the sound goes with a new like and not with its removal.
    if (Data().IsLiked(id)) Global::GeneralParameters().LikeSound().Play();
}

bool ContentManager::IsPackCompleted(int32_t id) {
    // A pack with no playable levels counts as completed (0 >= 0), in line with the progress of 1
    // below.
    return Data().GetCompletedLevels(id) >= GetLevelsCount(id);
}

float ContentManager::GetPackPorgress(int32_t id) {
    const int32_t count = GetLevelsCount(id);
    if (count <= 0) return 1.0f;
    // The clamp matters when levels were taken out of a pack: 12 completed of 10 shows 1, not 1.2.
    return std::clamp(static_cast<float>(Data().GetCompletedLevels(id)) / static_cast<float>(count), 0.0f,
                      1.0f);
}

double ContentManager::LikesPlaysMultiplier(double elapsedSeconds, int32_t interval, double step) {
    if (interval <= 0 || !(elapsedSeconds > 0.0)) return 1.0;
    // Growth is continuous, not stepped per interval: with an interval of 86400 and a step of
    // 0.05, 43200 seconds give 1.025 and 172800 give 1.1.
    const double growth = elapsedSeconds / static_cast<double>(interval) * step + 1.0;
    // A negative step in the data would shrink the counts below what was shown at registration.
    return std::max(1.0, growth);
}

double ContentManager::GetLikesPlaysMultiplier() const {
    const ContentParameters& parameters = Parameters();
    // The flag is mutable so that this const getter can report the bad interval once instead of on
    // every call.
    if (parameters.RefreshLikesPlaysInterval() <= 0 && !intervalReported) {
        intervalReported = true;
        Engine::Log::Error("{}: refreshLikesPlaysInterval {} is not positive; likes and plays do not grow",
                           ContentParameters::ResourcePath(), parameters.RefreshLikesPlaysInterval());
    }
    // Both times become doubles before the subtraction, so a clock set behind the registration
    // gives a negative span, which counts as no growth.
    const double elapsed = static_cast<double>(TimeManager::CurrentTime()) -
                           static_cast<double>(Global::PlayerProgress().RegTime());
    return LikesPlaysMultiplier(elapsed, parameters.RefreshLikesPlaysInterval(),
                                static_cast<double>(parameters.RefreshLikesPlaysStep()));
}

int32_t ContentManager::GetPackLikes(int32_t id) {
    const ContentPackConfig* pack = Parameters().GetContentPackConfig(id);
    const double initial = pack ? static_cast<double>(std::max(0, pack->initialLikes)) : 0.0;
    const int32_t shown = TruncatedCount(initial * GetLikesPlaysMultiplier());
    // 199 initial likes at growth 1.05 make 208.95, shown as 208, or 209 with the player's like.
    // The like is not added at the maximum, where it would overflow.
    return IsLikedPack(id) && shown < std::numeric_limits<int32_t>::max() ? shown + 1 : shown;
}

int32_t ContentManager::GetPackPlays(int32_t id) {
    const ContentPackConfig* pack = Parameters().GetContentPackConfig(id);
    const double initial = pack ? static_cast<double>(std::max(0, pack->initialPlays)) : 0.0;
    // The sum is made in double and limited afterwards, so it cannot overflow. 100 initial plays
    // at growth 1.025 floor to 102, and 3 own plays make 105.
    return TruncatedCount(static_cast<double>(Data().GetPlays(id)) +
                          std::floor(initial * GetLikesPlaysMultiplier()));
}

bool ContentManager::RunLevel(int32_t packID, int32_t levelIndex) {
    // An unknown pack has no levels, so the range check already refuses it. Every refusal comes
    // before any state changes.
    if (levelIndex < 0 || levelIndex >= GetLevelsCount(packID) || !IsContentPackUnlocked(packID) ||
        !IsLevelUnlocked(packID, levelIndex)) {
        Engine::Log::Warn("content pack {} level {}: not open to play; ignored", packID, levelIndex);
        return false;
    }
    IGameController* game = IGameController::Instance();
    if (!game) {
        Engine::Log::Error("content pack {} level {}: no game controller to load the content scene", packID,
                           levelIndex);
        return false;
    }
    // Set before the load, because the level controller reads the pack, index and picture from
    // here when it builds the block.
    currentPackID = packID;
    currentLevelIndex = levelIndex;
    isContentMode = true;
    isOnContentPage = true;
    GameMode::Set(EGameMode::Content);
    game->LoadContentGameplay();
    return true;
}

const Engine::UI::Sprite* ContentManager::GetCurrentLevelImage() const {
    const std::vector<const ContentLevelInfo*>& levels = GetLevels(currentPackID);
    if (currentLevelIndex < 0 || static_cast<size_t>(currentLevelIndex) >= levels.size()) return nullptr;
    return levels[static_cast<size_t>(currentLevelIndex)]->Icon.get();
}

void ContentManager::CompleteLevel() {
    // With 3 completed, winning index 3 advances the pack; winning index 1 again does not, nor
    // does a second call for the same win, as the count has moved on.
    if (Data().GetCompletedLevels(currentPackID) == currentLevelIndex) Data().CompleteLevel(currentPackID);
}

void ContentManager::UnlockAllContent() {
    // A pack already past its level count (levels taken out of it since) keeps its count.
    for (const ContentPackConfig& pack : Parameters().Packs())
        if (Data().GetCompletedLevels(pack.id) < GetLevelsCount(pack.id))
            Data().SetCompletedLevels(pack.id, GetLevelsCount(pack.id));
}

bool ContentManager::TakeContentPageReturn(int32_t& packID, int32_t& levelIndex) {
    // While the picture level still runs this returns false without using up the flag; the outputs
    // are written only on success.
    if (!isOnContentPage || isContentMode) return false;
    isOnContentPage = false;
    packID = currentPackID;
    levelIndex = currentLevelIndex;
    return true;
}

void ContentManager::OnLevelLaunched() {
    // Only picture levels are plays of a pack; a campaign level is none.
    if (isContentMode) Data().Play(currentPackID);
}

void ContentManager::OnLevelCleared() {
    if (!isContentMode) return;
    // Only the mode ends here: the chosen pair and `isOnContentPage` stay for
    // TakeContentPageReturn.
    isContentMode = false;
    GameMode::Set(EGameMode::Main);
}

} // namespace Orvane::Content
