#pragma once
// Everything about the packs of picture levels: which are open, bought, liked, how far the player got,
// the counts shown for them, and the start of a picture level (Global::ContentManager).
//
// Initialize (start-up) takes ContentParameters and the saved ContentData, checks the packs and keeps,
// per pack, the levels that can be played: a level whose picture is missing or has no cell opaque
// enough for a cube on the level's grid could never be won, so it is reported (pack and level) and
// left out; every index below counts the levels that are kept. It listens to LevelLaunched (one play
// of the pack, only while a picture level is played), LevelCleared (the picture level is over) and
// keeps whether the lobby should reopen the content page.
//
//   level k unlocked      CompletedLevels >= k; completed: k < CompletedLevels
//   pack unlocked         bought, or its price is 0
//   PurchaseContentPack   spends the price in gems and only then marks the pack bought; false (nothing
//                         changed) when the gems are short or the pack is unknown
//   likes / plays shown   initial x growth, truncated (+1 with the player's like / + the player's plays);
//                         growth = 1 + max(0, now - registration) / interval x step, never below 1; an
//                         interval of 0 or less is a data error (reported once) and growth stays 1
//   RunLevel              an unlocked level of an unlocked pack: content mode on, then the game
//                         controller loads the content scene (IGameController); else reported, ignored
//   CompleteLevel         raises the pack's CompletedLevels only when the level played was the next
//                         one, so replaying an earlier level advances nothing
// TakeContentPageReturn tells the lobby, once after a picture level, which pack and level to reopen.
// Main thread only.
#include "game/core/Singleton.h"

#include <cstdint>
#include <vector>

namespace Engine::UI {
class Sprite;
}

namespace Orvane::Content {

struct ContentLevelInfo;
struct ContentPackConfig;
class ContentParameters;
class ContentData;

class ContentManager : public Singleton<ContentManager> {
public:
    ~ContentManager();

    /// Takes the parameters and the saved record, checks the pictures, subscribes to the level events.
    void Initialize();

    bool IsContentMode() const { return isContentMode; }
    int32_t CurrentPackID() const { return currentPackID; }
    int32_t CurrentLevelIndex() const { return currentLevelIndex; }

    /// The playable levels of a pack, in play order (empty for an unknown pack).
    const std::vector<const ContentLevelInfo*>& GetLevels(int32_t packID) const;
    int32_t GetLevelsCount(int32_t packID) const;

    bool IsLevelUnlocked(int32_t packID, int32_t levelIndex);
    bool IsLevelCompleted(int32_t packID, int32_t levelIndex);
    bool IsContentPackUnlocked(int32_t id);
    int32_t GetContentPackPrice(int32_t id) const;
    /// Spends the price in gems, then marks the pack bought; false when nothing was bought.
    bool PurchaseContentPack(int32_t id);
    bool IsLikedPack(int32_t id);
    /// Toggles the like, raises ContentPackLikeSwitched, plays the like sound when now liked.
    void SwitchLikePack(int32_t id);
    bool IsPackCompleted(int32_t id);
    /// Completed levels / playable levels, 0..1 (1 for a pack without levels).
    float GetPackPorgress(int32_t id);
    int32_t GetPackLikes(int32_t id);
    int32_t GetPackPlays(int32_t id);
    /// Growth of the shown likes and plays now.
    double GetLikesPlaysMultiplier() const;
    /// 1 + max(0, elapsed) / interval x step; 1 when the interval is 0 or less.
    static double LikesPlaysMultiplier(double elapsedSeconds, int32_t interval, double step);

    /// Starts a picture level (see the header comment); false when it was refused.
    bool RunLevel(int32_t packID, int32_t levelIndex);
    /// The picture of the chosen level, or nullptr.
    const Engine::UI::Sprite* GetCurrentLevelImage() const;
    /// Advances the chosen pack when the chosen level was its next one.
    void CompleteLevel();
    /// Every level of every pack completed, saved (debug tools); purchases are left as they are.
    void UnlockAllContent();
    /// Once after a picture level: the pack and level the lobby reopens on; false otherwise.
    bool TakeContentPageReturn(int32_t& packID, int32_t& levelIndex);

private:
    ContentData& Data();
    const ContentParameters& Parameters() const;
    void OnLevelLaunched();
    void OnLevelCleared();

    std::vector<std::vector<const ContentLevelInfo*>> playable; // by pack, in parameter order
    bool initialized = false;
    bool isContentMode = false;
    int32_t currentPackID = 0;
    int32_t currentLevelIndex = 0;
    bool isOnContentPage = false;
    mutable bool intervalReported = false;
};

} // namespace Orvane::Content
