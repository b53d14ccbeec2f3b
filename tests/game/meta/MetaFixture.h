#pragma once
// Tests of the event trackers, the daily quests and the achievements: the game's core with assets of
// the test's own (a small quest pool and achievement list per test), the manual clock at 2024-03-10
// 12:00 UTC, and helpers to open the systems and to move the clock across midnight.
#include "support/GameTest.h"

#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/progress/PlayerProgress.h"

#include <fmt/format.h>

#include <string>

class MetaTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteAsset(
            "Parameters/BallsParameters.json",
            R"({"inventorySizes": [[3, 2], [4, 3]], "initialPrice": 10, "priceStep": 5, "speed": 20})");
        WriteAsset("Parameters/GeneralParameters.json", R"({"coinsRewardStepPerLevel": 0})");
        WriteAsset("Parameters/CreativesParameters.json", "{}");
        WriteAsset("Parameters/MetaSystemsParameters.json", R"({"metaSystems": [
            {"type": "Balls", "levelToUnlock": 1, "name": "meta_balls"},
            {"type": "Upgrades", "levelToUnlock": 3, "name": "meta_talents"},
            {"type": "DailyRewards", "levelToUnlock": 4, "name": "meta_daily_rewards"},
            {"type": "DailyQuests", "levelToUnlock": 5, "name": "meta_daily_quests"},
            {"type": "Achievements", "levelToUnlock": 6, "name": "meta_achievements"},
            {"type": "Content", "levelToUnlock": 8, "name": "meta_content"},
            {"type": "BattlePass", "levelToUnlock": 10, "name": "meta_battle_pass"}]})");
        WriteAsset("Parameters/AchievementsParameters.json", R"({"achievements": []})");
        WriteAsset("Parameters/DailyQuestsParameters.json", R"({"maxQuests": 3, "quests": []})");
    }

    /// One quest of a pool, as designers write it.
    static std::string
    Quest(int id, int weight, int target, const char* kind,
          const char* reward = R"({"Type": "Currency", "Currency": "Hard", "Amount": 5})") {
        return fmt::format(R"({{"id": {}, "description": "quest_{}", "probabilityWeight": {}, "target": {},)"
                           R"( "reward": {}, "eventTracker": {{"kind": "{}"}}}})",
                           id, id, weight, target, reward, kind);
    }
    void WritePool(int maxQuests, const std::string& quests) {
        WriteAsset("Parameters/DailyQuestsParameters.json",
                   fmt::format(R"({{"maxQuests": {}, "quests": [{}]}})", maxQuests, quests));
    }
    /// One achievement, as designers write it.
    static std::string Achievement(int id, const char* targets, const char* kind, bool infinite = false,
                                   int interval = 0, int reward = 10) {
        return fmt::format(
            R"({{"id": {}, "description": "achievement_{}", "reward": {}, "targets": [{}],)"
            R"( "isInfinite": {}, "infiniteTargetInterval": {}, "eventTracker": {{"kind": "{}"}}}})",
            id, id, reward, targets, infinite ? "true" : "false", interval, kind);
    }
    void WriteAchievements(const std::string& achievements) {
        WriteAsset("Parameters/AchievementsParameters.json", "{\"achievements\": [" + achievements + "]}");
    }

    /// Enough completed levels for every system to be open.
    static void OpenSystems() { Orvane::Global::PlayerProgress().SetCompletedLevels(20); }
    /// Moves the manual clock to 00:00:30 of the next day.
    void PassMidnight() {
        clock->Advance(Orvane::TimeManager::CurrentDate() + 86400 + 30 - Orvane::TimeManager::CurrentTime());
    }
    /// Frames of 1/60 s for `seconds` (rounded up).
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.999f)); }
    static int Gems() { return Orvane::CurrencyTypeExtensions::GetAmount(Orvane::ECurrencyType::Hard); }
    static int Coins() { return Orvane::CurrencyTypeExtensions::GetAmount(Orvane::ECurrencyType::Soft); }
};
