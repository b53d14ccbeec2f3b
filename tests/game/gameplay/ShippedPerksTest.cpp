// The shipped perk catalogue: the ids the campaign's starter perks name, titles in both languages,
// icons, real choices at every stage of the campaign.
#include "support/GameTest.h"

#include "engine/core/Application.h"
#include "engine/localization/Localization.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/gameplay/LevelsParameters.h"
#include "game/gameplay/perks/PerkParameters.h"
#include "game/gameplay/perks/PerksManager.h"
#include "game/progress/PlayerProgress.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Orvane;
using Orvane::Perks::PerkConfig;

namespace {

// These tests read the perk bank directly for ids, effects, icons and titles, then ask the perks
// manager for offers as a battle would. What is offered depends on shared state, the number of
// completed levels and the game mode, so the offer test sets both before it draws.
class ShippedPerks : public Testing::GameTest {
protected:
    // A missing bank is recorded as a failure, but callers still get a valid, empty bank. The
    // static object keeps the returned reference alive after the call.
    const Perks::PerkBank& Bank() {
        const Perks::PerkBank* bank = Global::PerkBank();
        EXPECT_NE(bank, nullptr);
        static const Perks::PerkBank empty;
        return bank ? *bank : empty;
    }
};

TEST_F(ShippedPerks, TheTwelveIdsTheLevelsNameHaveTheirEffects) {
    // The order the level drawings assume for their starter perks.
    const char* expected[] = {
        "AddBallPerkParameters",     "BallsSpeedPerkParameters",     "BigBallPerkParameters",
        "BouncyFloorPerkParameters", "CoinsPerkParameters",          "DamagePerkParameters",
        "DoubleShotPerkParameters",  "ExplosiveBallsPerkParameters", "HealthPerkParameters",
        "LongAimPerkParameters",     "PushLevelPerkParameters",      "SlowDownLevelPerkParameters"};
    // Ids start at 1 and the array at 0, so id 6 is compared with expected[5],
    // "DamagePerkParameters". Inserting a name in the middle shifts every id after it.
    for (int id = 1; id <= 12; ++id) {
        const PerkConfig* perk = Bank().GetItem(id);
        ASSERT_NE(perk, nullptr) << id;
        ASSERT_NE(perk->PerkParameters(), nullptr) << id;
        EXPECT_EQ(perk->PerkParameters()->TypeName(), expected[id - 1]) << id;
        EXPECT_GT(perk->NumberOfDropsPerGame(), 0) << id;
    }
    for (const auto& level : Global::LevelsParameters().Levels())
        for (const Perks::PerkID& id : level->starterPerks) {
            const PerkConfig* perk = id.Item();
            ASSERT_NE(perk, nullptr) << level->title << ": starter perk " << id.ID();
            EXPECT_TRUE(Bank().IsUsable(*perk));
        }
}

TEST_F(ShippedPerks, EveryPerkHasAnIconAndATitleInEnglishAndRussian) {
    ASSERT_TRUE(Engine::Localization::LoadFolder(Engine::Application::AssetsDir() / "Localization"));
    std::set<std::string> titles;
    for (const std::string language : {"Russian", "English"}) {
        // Must come before the titles are read, since Title() gives the text of the current
        // language.
        Engine::Localization::SetLanguage(language);
        for (const PerkConfig& perk : Bank().Items()) {
            SCOPED_TRACE(perk.PerkName());
            // A drawn icon, large enough for the perk card's disc (210 reference pixels).
            ASSERT_NE(perk.Icon(), nullptr);
            EXPECT_GE(perk.Icon()->Width(), 128);
            const std::string title = perk.Title();
            EXPECT_NE(title, perk.PerkName()); // a text, not the key
            // A brace left in the text would be a placeholder that was not filled in.
            EXPECT_EQ(title.find('{'), std::string::npos);
            // One set serves both languages. The language prefix lets a perk have the same title
            // in both, while two perks sharing a title within one language still collide.
            EXPECT_TRUE(titles.insert(language + title).second) << "two perks share the title " << title;
        }
    }
    // These texts are English because "English" is the last language of the loop above; changing
    // that order would break them.
    EXPECT_EQ(Bank().GetItem(6)->Title(), "Damage +25%");
    EXPECT_EQ(Bank().GetItem(12)->Title(), "Block Speed ×0.8");
}

TEST_F(ShippedPerks, EveryStageOfTheCampaignOffersThreeDifferentPerks) {
    Global::PerksManager().Initialize();
    for (int completed : {0, 1, 4, 9, 40}) {
        Global::PlayerProgress().SetCompletedLevels(completed);
        for (EGameMode mode : {EGameMode::Main, EGameMode::Content}) {
            GameMode::Set(mode);
            // One offer shows only three perks, so each of the ten pairs of stage and mode is
            // drawn 50 times.
            for (int i = 0; i < 50; ++i) {
                const auto offer = Global::PerksManager().GeneratePerks({});
                ASSERT_EQ(offer.size(), 3u) << completed;
                // The set drops repeated pointers, so a size of 3 means three different perks.
                EXPECT_EQ(std::set<const PerkConfig*>(offer.begin(), offer.end()).size(), 3u);
            }
        }
    }
    // The health perk waits for a damaged cannon, the content bonus for picture levels.
    GameMode::Set(EGameMode::Main);
    std::set<int> seen;
    // 400 offers of three make 1200 picks, enough for the absence of an id to mean something and
    // for at least 12 different ids to turn up.
    for (int i = 0; i < 400; ++i)
        for (const PerkConfig* p : Global::PerksManager().GeneratePerks({}))
            seen.insert(p->ID());
    EXPECT_FALSE(seen.count(9));
    EXPECT_FALSE(seen.count(18));
    EXPECT_GE(seen.size(), 12u);
}

} // namespace
