#pragma once
// Everything the player has achieved: one record, stored as one compact JSON document under "Progress"
// in the device key-value store and rewritten after every change. The text is made on the main thread
// and committed by the store's writer thread (KeyValueStore::SaveInBackground): a burst of saves costs
// the frame only the writing of the text, and the newest text always wins.
//
// Each subsystem owns one nested ...Data record and changes it only through that record's operations,
// each of which ends by saving the whole document. The document's keys and their order are those of
// the Describe functions below; a key missing from a stored document keeps its new-game value, unknown
// keys are ignored, and a value of the wrong type falls back to its new-game value with a log line.
// The text is written by the compact writer of game/core/CompactJson.h (the engine's JSON text,
// without building a tree), so a save costs little more than the store's commit.
//
// Loading (first access of Instance):
//   - no document: a first start; first-run values are set, the board is created and saved at once;
//   - a document that parses without a single bad field: it is the progress, and a copy is kept under
//     "Progress.LastGood";
//   - a document that parses with bad fields (a value of the wrong type, a negative amount or
//     completed-level count, a negative ball level, two entries for one currency): it is the progress
//     with those fields repaired (new-game value, 0, or the entries merged), each named in a log line;
//     the text as stored is kept under "Progress.Corrupt.<unix seconds>" and never becomes the last
//     good copy;
//   - a document that cannot be parsed (not JSON, not a JSON object, empty text, or a value the store
//     does not hold as text): its text is kept under "Progress.Corrupt.<unix seconds>", the last good
//     copy is restored if there is one (else a first start runs), the outcome is logged, and the
//     restored progress is saved. Nothing is ever lost silently.
// Initialize gives a board without a single ball (missing, of the wrong type, emptied) its new-game
// ball back, logged and saved, so the cannon always has something to fire.
// One object exists per run and is never replaced; nested records are handed out by reference.
// Main thread only.
#include "engine/scene/Reflect.h"
#include "game/progress/AchievementsData.h"
#include "game/progress/BallsData.h"
#include "game/progress/BattlePassData.h"
#include "game/progress/ContentData.h"
#include "game/progress/Currencies.h"
#include "game/progress/DailyQuestsData.h"
#include "game/progress/DailyRewardsData.h"
#include "game/progress/EventTrackersData.h"
#include "game/progress/MetaSystemsData.h"
#include "game/progress/RanksData.h"
#include "game/progress/StoreData.h"
#include "game/progress/TalentsData.h"
#include "game/progress/TutorialsData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Orvane::Progress {

class PlayerProgress {
public:
    static constexpr std::string_view PrefsKey = "Progress";
    /// Copy of the last document that loaded cleanly.
    static constexpr std::string_view LastGoodKey = "Progress.LastGood";
    /// Prefix of the keys that keep documents that could not be parsed.
    static constexpr std::string_view CorruptKeyPrefix = "Progress.Corrupt.";

    /// New-game values (no saving, no board: see Instance for a first start).
    PlayerProgress() = default;

    /// The one progress object, loaded (or created for a first start) on first access.
    static PlayerProgress& Instance();
    /// True once the progress exists.
    static bool Exists() { return Slot() != nullptr; }

    /// Applies stored settings at start-up (the haptics switch follows isVibrationEnabled) and
    /// initialises the board record.
    void Initialize();
    /// Writes the whole document under "Progress" and hands it to the store's writer thread.
    void Save() const;
    /// The document's compact JSON text.
    std::string ToJson() const;

    GameCurrenciesData& CurrenciesData() { return currenciesData; }
    bool IsFirstLevelFinished() const { return isFirstLevelFinished; }
    bool IsSoundsEnabled() const { return isSoundsEnabled; }
    bool IsMusicEnabled() const { return isMusicEnabled; }
    bool IsVibrationEnabled() const { return isVibrationEnabled; }
    int64_t RegTime() const { return regTime; }
    int32_t CountDayInGame() const { return countDayInGame; }
    int64_t LastDateInGame() const { return lastDateInGame; }
    int32_t CompletedLevels() const { return completedLevels; }
    int32_t StarterPerksUsingLevel() const { return starterPerksUsingLevel; }
    int32_t StartLevelReceivedRewards() const { return startLevelReceivedRewards; }
    DailyRewards::DailyRewardsData& DailyRewardsData() { return dailyRewardsData; }
    DailyQuests::DailyQuestsData& DailyQuestsData() { return dailyQuestsData; }
    Achievements::AchievementsData& AchievementsData() { return achievementsData; }
    EventTrackers::EventTrackersData& EventTrackersData() { return eventTrackersData; }
    Tutorials::TutorialsData& TutorialsData() { return tutorialsData; }
    MetaSystems::MetaSystemsData& MetaSystemsData() { return metaSystemsData; }
    Progress::BallsData& BallsData() { return ballsData; }
    Talents::TalentsData& TalentsData() { return talentsData; }
    Store::StoreData& StoreData() { return storeData; }
    BattlePass::BattlePassData& BattlePassData() { return battlePassData; }
    Content::ContentData& ContentData() { return contentData; }
    Ranks::RanksData& RanksData() { return ranksData; }

    /// Each sets its value and saves (the audio manager applies the sound and music switches).
    void SetSoundEnabled(bool value);
    void SetMusicEnabled(bool value);
    /// Sets the vibration switch, switches the haptics service on or off to match, and saves.
    void SetVibrationEnabled(bool value);
    /// Today's date (game clock) becomes the last date, one more day is counted; saves.
    void SetLastDateInGame();
    /// One more completed level; saves.
    void CompleteLevel();
    void SetCompletedLevels(int32_t value);
    void SetFirstLevelFinished();
    /// One more level start that used starter perks; saves.
    void UseStarterPerks();
    /// One more result that consulted the early-level rewards; saves.
    void ReceiveStartLevelReward();

    template <class F> static void Describe(F& f) {
        f.Field("currenciesData", &PlayerProgress::currenciesData)
            .Field("isFirstLevelFinished", &PlayerProgress::isFirstLevelFinished)
            .Field("isSoundsEnabled", &PlayerProgress::isSoundsEnabled)
            .Field("isMusicEnabled", &PlayerProgress::isMusicEnabled)
            .Field("isVibrationEnabled", &PlayerProgress::isVibrationEnabled)
            .Field("regTime", &PlayerProgress::regTime)
            .Field("countDayInGame", &PlayerProgress::countDayInGame)
            .Field("lastDateInGame", &PlayerProgress::lastDateInGame)
            .Field("completedLevels", &PlayerProgress::completedLevels)
            .Field("starterPerksUsingLevel", &PlayerProgress::starterPerksUsingLevel)
            .Field("startLevelReceivedRewards", &PlayerProgress::startLevelReceivedRewards)
            .Field("dailyRewardsData", &PlayerProgress::dailyRewardsData)
            .Field("dailyQuestsData", &PlayerProgress::dailyQuestsData)
            .Field("achievementsData", &PlayerProgress::achievementsData)
            .Field("eventTrackersData", &PlayerProgress::eventTrackersData)
            .Field("tutorialsData", &PlayerProgress::tutorialsData)
            .Field("metaSystemsData", &PlayerProgress::metaSystemsData)
            .Field("ballsData", &PlayerProgress::ballsData)
            .Field("talentsData", &PlayerProgress::talentsData)
            .Field("storeData", &PlayerProgress::storeData)
            .Field("battlePassData", &PlayerProgress::battlePassData)
            .Field("contentData", &PlayerProgress::contentData)
            .Field("ranksData", &PlayerProgress::ranksData);
    }

private:
    enum class Parsed { Ok, WithErrors, Unreadable };

    /// Reads a stored text into `out`; Unreadable when it is not a JSON object.
    static Parsed ReadDocument(std::string_view text, std::string_view source, PlayerProgress& out);
    /// Repairs values no game could have written, each one an error of `ctx`.
    void Repair(Engine::ReadContext& ctx);
    static std::unique_ptr<PlayerProgress>& Slot();
    static std::unique_ptr<PlayerProgress> Load();
    static std::unique_ptr<PlayerProgress> CreateFirstRun();

    GameCurrenciesData currenciesData;
    bool isFirstLevelFinished = false;
    bool isSoundsEnabled = true;
    bool isMusicEnabled = true;
    bool isVibrationEnabled = false;
    int64_t regTime = 0;
    int32_t countDayInGame = 0;
    int64_t lastDateInGame = 0;
    int32_t completedLevels = 0;
    int32_t starterPerksUsingLevel = 0;
    int32_t startLevelReceivedRewards = 0;
    DailyRewards::DailyRewardsData dailyRewardsData;
    DailyQuests::DailyQuestsData dailyQuestsData;
    Achievements::AchievementsData achievementsData;
    EventTrackers::EventTrackersData eventTrackersData;
    Tutorials::TutorialsData tutorialsData;
    MetaSystems::MetaSystemsData metaSystemsData;
    Progress::BallsData ballsData;
    Talents::TalentsData talentsData;
    Store::StoreData storeData;
    BattlePass::BattlePassData battlePassData;
    Content::ContentData contentData;
    Ranks::RanksData ranksData;
};

} // namespace Orvane::Progress
