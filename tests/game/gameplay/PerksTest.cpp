// Perks: eligibility by drops, health, level and mode; drawing offers; the paid refresh; the effects.
#include "FlowFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameMode.h"
#include "game/gameplay/perks/PerkParameters.h"
#include "game/progress/Currencies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Orvane;
using Orvane::Perks::PerkConfig;

namespace {

// Checks the perk rules through the global perks manager, against a small bank of nine perks that
// SetUp writes before MakeBattle loads it. PlayLevel follows MakeBattle, because the conditions
// look at the cannon's health, the completed levels and the game mode. Takings add up in the
// manager and use up a perk's limit until LevelCleared empties them, so the order of ApplyPerk
// calls and offers matters within a test. The later tests do without this bank: one applies perks
// to a running level and reads the cannon, balls, block and reward, and one reads titles and JSON
// with no battle at all.
class PerksTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Most entries differ from a plain perk in one respect, so an offer shows which rule let a
        // perk in or kept it out: a limit of 2 or 0 drops, a health, level or mode condition,
        // weight 0, no parameters, or triple weight. Perks 7 and 9 name no limit, and the tests
        // below show that one taking uses them up.
        WriteAsset("DataBanks/PerkBank.json", R"({"items": [
            {"id": 1, "perkName": "a", "weight": 10, "numberOfDropsPerGame": 2,
             "perkParameters": {"type": "DamagePerkParameters", "value": 0.25}},
            {"id": 2, "perkName": "b", "weight": 10, "numberOfDropsPerGame": 0,
             "perkParameters": {"type": "CoinsPerkParameters", "multiplier": 0.5}},
            {"id": 3, "perkName": "c", "weight": 10, "perkConditions": [{"type": "Health", "health": 0.5}],
             "perkParameters": {"type": "HealthPerkParameters"}},
            {"id": 4, "perkName": "d", "weight": 10, "perkConditions": [{"type": "Level", "level": 5}],
             "perkParameters": {"type": "PushLevelPerkParameters", "distance": 2}},
            {"id": 5, "perkName": "e", "weight": 10, "perkConditions": [{"type": "Mode", "gameMode": "Content"}],
             "perkParameters": {"type": "BallsSpeedPerkParameters", "multiplier": 0.5}},
            {"id": 6, "perkName": "f", "weight": 0,
             "perkParameters": {"type": "SlowDownLevelPerkParameters", "coefficient": 0.8}},
            {"id": 7, "perkName": "g", "weight": 10, "perkParameters": {"type": "AddBallPerkParameters"}},
            {"id": 8, "perkName": "h", "weight": 10},
            {"id": 9, "perkName": "i", "weight": 30, "perkParameters": {"type": "BigBallPerkParameters"}}]})");
        WriteCampaign({{{{0, 20, 50}, {2, 20, 50}}, {}}});
    }
    /// The ids of every perk drawn at random in `offers` offers (no starter perks).
    std::set<int> DrawnIds(int offers = 200) {
        // The draw is random, so the ids are gathered over many offers. Even a perk with weight 10
        // among a total of 80 would miss the first place 200 times running with a chance of only
        // (7/8)^200, so an absent id means the perk was not on offer.
        std::set<int> ids;
        for (int i = 0; i < offers; ++i)
            for (const PerkConfig* p : Global::PerksManager().GeneratePerks({}))
                ids.insert(p->ID());
        return ids;
    }
    Perks::PerksManager& Manager() { return Global::PerksManager(); }
};

TEST_F(PerksTest, EligibilityFollowsDropsHealthLevelAndMode) {
    // The capture has to exist before MakeBattle, as the message is logged while the bank loads.
    Engine::Log::Capture capture;
    MakeBattle(); // loads the bank: the perk without an effect is reported
    EXPECT_TRUE(std::any_of(capture.Lines().begin(), capture.Lines().end(), [](const std::string& line) {
        // The path counts items from 0, so /items/7 is the perk with id 8.
        return line.find("PerkBank.json: /items/7/perkParameters") != std::string::npos;
    }));
    PlayLevel();
    // At full health, before level 5, in the campaign: 1, 7 and 9 (2 has a limit of 0, 6 weight 0,
    // 8 no effect).
    EXPECT_EQ(DrawnIds(), (std::set<int>{1, 7, 9}));
    EXPECT_FALSE(Manager().IsEligible(Perk(2)));
    // Weight is not part of eligibility: perk 6 passes although its weight of 0 keeps it out of
    // random draws.
    EXPECT_TRUE(Manager().IsEligible(Perk(6)));

    // Health 0.5: offered at 40 % and at exactly 50 %, not at 60 %.
    cannon->DealDamage(40.0f);
    // Damage of 40 leaves 60 %, above the limit of one half, so the condition fails.
    EXPECT_FALSE(Manager().CheckConditions(Perk(3)));
    cannon->DealDamage(10.0f);
    // A fatal check, because the next line tests the boundary itself and would prove nothing at
    // any other health.
    ASSERT_FLOAT_EQ(cannon->NormalizedHealth(), 0.5f);
    EXPECT_TRUE(Manager().CheckConditions(Perk(3)));
    cannon->DealDamage(10.0f);
    EXPECT_TRUE(Manager().CheckConditions(Perk(3)));
    // Level 5: from the player's fifth level on (4 completed).
    Global::PlayerProgress().SetCompletedLevels(3);
    // Three completed levels put the player on the fourth, one short of the fifth.
    EXPECT_FALSE(Manager().CheckConditions(Perk(4)));
    Global::PlayerProgress().SetCompletedLevels(4);
    EXPECT_TRUE(Manager().CheckConditions(Perk(4)));
    // Mode.
    EXPECT_FALSE(Manager().CheckConditions(Perk(5)));
    GameMode::Set(EGameMode::Content);
    EXPECT_TRUE(Manager().CheckConditions(Perk(5)));
    // Health is at 40 %, four levels are completed and the mode is Content, so perks 3, 4 and 5
    // join the three from before. Perks 2, 6 and 8 stay out whatever the conditions.
    EXPECT_EQ(DrawnIds(), (std::set<int>{1, 3, 4, 5, 7, 9}));

    // A limit of 2: offered after one taking, not after two; back after the level is cleared.
    Manager().ApplyPerk(Perk(1));
    EXPECT_TRUE(DrawnIds().count(1));
    Manager().ApplyPerk(Perk(1));
    EXPECT_TRUE(Manager().IsPerkSelected(Perk(1)));
    EXPECT_FALSE(DrawnIds().count(1));
    // The list holds one entry for each taking, so the same perk taken twice counts as two.
    EXPECT_EQ(Manager().SelectedPerks().size(), 2u);
    EventBus::LevelCleared.Raise();
    EXPECT_TRUE(Manager().SelectedPerks().empty());
    EXPECT_TRUE(DrawnIds().count(1));
}

TEST_F(PerksTest, StarterPerksComeFirstThenWeightedDrawsWithoutRepeatsAndNeverAnEmptyPlace) {
    MakeBattle();
    PlayLevel();
    // A fixed seed makes the draws below the same on each run.
    Engine::Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        // A weight-0 perk may be a starter perk; a perk with a limit of 0 never is.
        const auto offer = Manager().GeneratePerks({&Perk(6), &Perk(2), &Perk(7)});
        // Perk 2 is dropped, the other starters keep their order, and one place is left for a
        // random draw. The size check is fatal because three entries are indexed next.
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(offer[0], &Perk(6));
        EXPECT_EQ(offer[1], &Perk(7));
        // Perk 7 already has a place and may not come twice, which leaves 1 and 9 of the three
        // that can be drawn.
        EXPECT_TRUE(offer[2] == &Perk(1) || offer[2] == &Perk(9)) << offer[2]->ID();
    }
    // Weights steer the draw: 9 (weight 30) comes first far more often than 1 or 7 (10 each).
    int nine = 0;
    for (int i = 0; i < 300; ++i)
        if (Manager().GeneratePerks({})[0] == &Perk(9)) ++nine;
    // Perk 9 has 30 of the total weight of 50, so about 180 of 300 first places are expected. The
    // bounds lie 50 to either side, wide enough for chance yet well above the 100 of an even draw.
    EXPECT_GT(nine, 130);
    EXPECT_LT(nine, 230);
    // Used up but 9: a single place, no empty entries.
    Manager().ApplyPerk(Perk(1));
    Manager().ApplyPerk(Perk(1));
    Manager().ApplyPerk(Perk(7));
    EXPECT_EQ(Manager().GeneratePerks({}), std::vector<const PerkConfig*>{&Perk(9)});
    // A starter perk that is used up and a null entry are both skipped, and the draw goes on as if
    // no starters were given.
    EXPECT_EQ(Manager().GeneratePerks({&Perk(7), nullptr}), std::vector<const PerkConfig*>{&Perk(9)});
    Manager().ApplyPerk(Perk(9));
    EXPECT_TRUE(Manager().GeneratePerks({}).empty());
}

TEST_F(PerksTest, ARefreshDrawsOnlyWhenTheGemsArePaid) {
    MakeBattle();
    PlayLevel();
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 20);
    Engine::Random::InitState(11);
    // A refresh costs 25 gems: 20 are too few, and the refusal must leave them untouched.
    EXPECT_FALSE(Manager().TryRefreshPerks().has_value());
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), 20);
    // Nothing was drawn: the generator is where a fresh one starts.
    const int next = Engine::Random::Range(0, 1000000);
    // Seeding again and getting the same first number shows that the refused refresh took nothing
    // from the generator.
    Engine::Random::InitState(11);
    EXPECT_EQ(Engine::Random::Range(0, 1000000), next);

    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 5);
    const auto offer = Manager().TryRefreshPerks();
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->size(), 3u);
    // 20 + 5 - 25 = 0, so the price is taken once, and the next try is refused for lack of gems.
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), 0);
    for (const PerkConfig* p : *offer)
        EXPECT_NE(p, &Perk(6)); // random perks only
    EXPECT_FALSE(Manager().TryRefreshPerks().has_value());
}

// The bank written by PerksTest is not used here, so the same ids stand for other perks: 3 is a
// health perk there but enlarges the balls here.
class PerkEffects : public FlowTest {};

TEST_F(PerkEffects, EveryEffectActsOnTheLevelBeingPlayed) {
    SetBoard({2, 1});
    WriteCampaign({{{{0, 20, 50}, {2, 20, 50}}, {}}});
    MakeBattle();
    PlayLevel();
    Step(30);
    Perks::PerksManager& perks = Global::PerksManager();
    int selected = 0;
    EventBus::PerkSelected.Subscribe(this, [&] { ++selected; });
    auto take = [&](int id) { perks.ApplyPerk(Perk(id)); };

    take(1);
    // Two balls on the board and the one added by this perk make three. It is taken first so that
    // the later checks over the queue cover the new ball too.
    EXPECT_EQ(cannon->Queue().size(), 3u);
    take(2);
    take(2);
    for (Balls::Ball* b : cannon->Queue())
        EXPECT_FLOAT_EQ(b->SpeedMultiplier(), 1.5f);
    take(3);
    EXPECT_FLOAT_EQ(cannon->BallsScale(), 1.5f);
    // A ball of half a unit at scale 1.5 measures 0.75, so the scale reaches balls already in the
    // queue.
    EXPECT_FLOAT_EQ(cannon->Queue()[0]->Diameter(), 0.75f);
    take(4);
    for (Balls::Ball* b : cannon->Queue())
        EXPECT_TRUE(b->IsBouncyFloorMode());
    take(5);
    take(5);
    EXPECT_FLOAT_EQ(controller->RewardMultiplier(), 2.0f);
    take(6);
    EXPECT_FLOAT_EQ(cannon->Queue()[1]->AdditionalDamage(), 1.25f);
    take(7);
    EXPECT_TRUE(cannon->IsDoubleShotEnabled());
    EXPECT_FLOAT_EQ(cannon->DamageMultiplier(), 0.6f);
    take(8);
    EXPECT_TRUE(cannon->Queue()[2]->IsExplosive());
    // The cannon is hurt first, as healing at full health would show nothing.
    cannon->DealDamage(70.0f);
    take(9);
    EXPECT_FLOAT_EQ(cannon->CurrentHealth(), 100.0f);
    take(10);
    take(10);
    EXPECT_FLOAT_EQ(cannon->aimLine->GetPosition(3).z, 4.0f + 6.0f);
    EXPECT_FLOAT_EQ(cannon->aimLine->GetPosition(2).z, 3.0f);
    const float z = TheLevel()->GetTransform().Position().z;
    take(11);
    EXPECT_TRUE(TheLevel()->IsPushing());
    Step(70);
    // The push of 4 takes 60 of the 70 frames; in the other 10 the block advances 2 * 10 / 60 =
    // 0.33, ending near z + 3.67. The slow-down perk comes after this check because the sum counts
    // on the full speed of 2.
    EXPECT_NEAR(TheLevel()->GetTransform().Position().z, z + 4.0f - 2.0f * (70.0f - 60.0f) / 60.0f, 0.1f);
    take(12);
    take(12);
    // Slow-downs multiply: 0.8 * 0.8 = 0.64, where adding two cuts of 0.2 would give 0.6.
    EXPECT_FLOAT_EQ(TheLevel()->MovementSpeedMultiplier(), 0.64f);
    // Twelve ids with 2, 5, 10 and 12 taken twice make 16, so a repeated taking raises the event
    // and is listed again.
    EXPECT_EQ(selected, 16);
    EXPECT_EQ(perks.SelectedPerks().size(), 16u);
}

TEST(PerkTitles, PlaceholdersArePercentagesTheOneAndTheCoefficient) {
    Perks::DamagePerkParameters damage;
    damage.value = 0.125f;
    // 12.5 % is shown as 12, not rounded up to 13.
    EXPECT_EQ(damage.FormattedParameters(), std::vector<std::string>{"12"});
    Perks::CoinsPerkParameters coins;
    coins.multiplier = 0.25f;
    EXPECT_EQ(coins.FormattedParameters(), std::vector<std::string>{"25"});
    Perks::BallsSpeedPerkParameters speed;
    speed.multiplier = 0.35f;
    // The float nearest to 0.35 lies slightly below it, and the text must still read 35 rather
    // than 34.
    EXPECT_EQ(speed.FormattedParameters(), std::vector<std::string>{"35"});
    Perks::SlowDownLevelPerkParameters slow;
    slow.coefficient = 0.8f;
    // The coefficient is printed as it stands, not turned into a percentage.
    EXPECT_EQ(slow.FormattedParameters(), std::vector<std::string>{"0.8"});
    EXPECT_EQ(Perks::AddBallPerkParameters().FormattedParameters(), std::vector<std::string>{"1"});
    EXPECT_TRUE(Perks::ExplosiveBallsPerkParameters().FormattedParameters().empty());

    // JSON names the class; an unknown one is reported with its field.
    Perks::PerkConfig perk;
    Engine::ReadContext ctx("test.json");
    Engine::FromJsonText(R"({"id": 3, "perkParameters": {"type": "Nope"}})", perk, ctx);
    // An unknown type leaves the parameters null and adds a single message, so reading goes on
    // instead of stopping.
    EXPECT_EQ(perk.PerkParameters(), nullptr);
    ASSERT_EQ(ctx.Messages().size(), 1u);
    EXPECT_NE(ctx.Messages()[0].find("/perkParameters/type"), std::string::npos);
    Engine::ReadContext ok("test.json");
    // The same perk object is read again, this time with a known type, so its parameters go from
    // null to a real object.
    Engine::FromJsonText(
        R"({"id": 3, "perkParameters": {"type": "ExplosiveBallsPerkParameters", "range": 3}})", perk, ok);
    ASSERT_NE(perk.PerkParameters(), nullptr);
    EXPECT_TRUE(ok.Messages().empty());
    const std::string text = Engine::ToJsonText(perk);
    // The written text also holds damageCoefficient, which the input left out, with its default of
    // 0.5; the whole number 3 comes back as 3.0.
    EXPECT_NE(
        text.find(
            R"("perkParameters":{"type":"ExplosiveBallsPerkParameters","range":3.0,"damageCoefficient":0.5})"),
        std::string::npos)
        << text;
}

} // namespace
