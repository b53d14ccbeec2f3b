#pragma once
// What a whole-game run shows of the battle pass, read from its log and its stored progress: the bot's
// line for each level ("... and C cubes destroyed") and the battle pass's line for each grant of
// experience ("battle pass: +N experience") and for each start and end of a season.
//   - Closed for the whole run (completed levels below its level): no season, nothing granted.
//   - Open: a season runs; every campaign level attempt that destroyed cubes is followed by one grant of
//     experienceRewardPerCube x those cubes (the result's experience); every other grant is an
//     experience reward; the season's stored experience is the sum of them all.
#include "engine/scene/Reflect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

namespace OrvaneTest {

/// The shipped parameters file's number, or `fallback`.
inline int ShippedNumber(const std::string& file, const std::string& field, int fallback) {
    auto json = Engine::LoadJsonFile(std::string(ORVANE_SOURCE_DIR) + "/assets/Parameters/" + file + ".json");
    return json && json->contains(field) ? (*json)[field].get<int>() : fallback;
}

/// Completed levels at which the battle pass opens, from the shipped system unlocking.
inline int BattlePassOpensAt() {
    auto json = Engine::LoadJsonFile(std::string(ORVANE_SOURCE_DIR) +
                                     "/assets/Parameters/MetaSystemsParameters.json");
    if (json)
        for (const Engine::Json& entry : (*json)["metaSystems"])
            if (entry.value("type", std::string()) == "BattlePass")
                return entry.value("levelToUnlock", 1) - 1;
    ADD_FAILURE() << "no BattlePass entry in MetaSystemsParameters.json";
    return 0;
}

struct BattlePassGrants {
    int levels = 0;
    int fromLevels = 0;
    int fromRewards = 0;
};

/// Checks the battle pass of a run against its log (see the header); returns what was granted.
inline BattlePassGrants ExpectBattlePassFollowsTheLog(const Engine::Json& progress, const std::string& log) {
    BattlePassGrants grants;
    const Engine::Json& pass = progress["battlePassData"];
    const int perCube = ShippedNumber("BattlePassParameters", "experienceRewardPerCube", 1);
    // Level outcomes, grants and the starts and ends of seasons, in the order they happened.
    const std::regex line(R"(autoplay: level \d+ (won|lost)[^\n]* and (\d+) cubes destroyed)"
                          R"(|battle pass: \+(\d+) experience|battle pass: season \d+ (starts|ends))");
    bool season = false;
    int pendingCubes = 0; // cubes of the attempt whose result has not granted yet
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[4].matched) {
            season = m[4].str() == "starts";
            continue;
        }
        if (m[1].matched) {
            EXPECT_EQ(pendingCubes, 0) << "the result before " << m.str() << " granted no experience";
            ++grants.levels;
            pendingCubes = season ? std::stoi(m[2].str()) : 0;
            continue;
        }
        const int amount = std::stoi(m[3].str());
        if (pendingCubes > 0 && amount == perCube * pendingCubes) {
            grants.fromLevels += amount;
            pendingCubes = 0;
        } else {
            grants.fromRewards += amount;
        }
    }
    EXPECT_EQ(pendingCubes, 0) << "the last result granted no experience";
    const int opensAt = BattlePassOpensAt();
    if (progress.value("completedLevels", 0) < opensAt) {
        EXPECT_FALSE(pass.value("isActiveSeason", true)) << "the battle pass is closed before its level";
        EXPECT_EQ(pass.value("startSeasonTime", int64_t{-1}), 0);
        EXPECT_EQ(grants.fromLevels + grants.fromRewards, 0) << log;
        return grants;
    }
    EXPECT_TRUE(pass.value("isActiveSeason", false)) << "a season runs once the battle pass is open";
    EXPECT_GT(pass.value("startSeasonTime", int64_t{0}), 0);
    EXPECT_EQ(pass.value("seasonExperience", -1), grants.fromLevels + grants.fromRewards)
        << "the season's experience is what the results and the rewards granted\n"
        << log;
    return grants;
}

} // namespace OrvaneTest
