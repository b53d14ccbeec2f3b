// The level block: hit-point scaling, perk cubes, advance and nearest-point reports, pushes and
// slow-downs, failing, and the end-of-level light-up.
#include "BattleFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponents.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/TalentsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace Orvane;
using Orvane::Gameplay::Cube;
using Orvane::Levels::Level;

namespace {

// Checks a block of cubes built by MakeLevel, partly through static helpers that take their
// numbers or a random generator as arguments, and partly through live blocks moved on frame by
// frame with Step. The event bus drives the live ones: LevelStarted sets a block advancing, while
// LevelCompleted and PlayerShipDestroyed stop it. Completed levels, talents and creative
// parameters are shared global state, so a test sets them before it builds the level whose cubes
// or speed it reads. Times are counted in frames at 60 to the second, so Step(30) is half a
// second.
class LevelBlock : public BattleTest {};

TEST_F(LevelBlock, TheDifficultyMultiplierFollowsTheWrittenOrder) {
    // The 4 is 1 + 0.1 * 25 + 0.5 * 1: the wins count one by one, and 25 wins in a list of 20
    // levels make one full cycle.
    EXPECT_EQ(Level::DifficultyMultiplier(0.0f, 0.1f, 0.5f, 25, 20), 4.0f);
    EXPECT_EQ(Level::DifficultyMultiplier(0.25f, 0.1f, 0.5f, 0, 20), 1.25f); // cycle 0: o + 1
    // An empty list of levels has no cycles to divide into, yet the wins still count: 1 + 0.1 * 7
    // = 1.7. The expected value is written as a float expression because the comparison is exact.
    EXPECT_EQ(Level::DifficultyMultiplier(0.0f, 0.1f, 0.5f, 7, 0), 1.0f + 0.1f * 7.0f);
    // A cube designed with 5 hit points starts with 20 after 25 wins in a list of 20 levels.
    Global::PlayerProgress().SetCompletedLevels(25);
    Level* level = MakeLevel({{0, 0, 5}, {2, 0, 1}});
    ASSERT_NE(level, nullptr);
    const auto cubes = level->GetCubes();
    ASSERT_EQ(cubes.size(), 2u);
    EXPECT_EQ(cubes[0]->CurrentHealth(), 20.0f);
    EXPECT_EQ(cubes[0]->HealthLabel(), "20");
    // The factor of 4 applies to each cube's own design value, so 1 becomes 4, and the strongest
    // cube is judged on the scaled number, 5 * 4 = 20.
    EXPECT_EQ(cubes[1]->CurrentHealth(), 4.0f);
    EXPECT_EQ(level->StrongestCubeHealth(), 20.0f);
}

TEST_F(LevelBlock, PerkCubeCountsAllAndNone) {
    Level* level = MakeLevel(Row(20));
    const std::vector<Cube*> cubes = level->GetCubes();
    Engine::RandomGenerator generator(7);
    // Asking for exactly as many cubes as there are, or for more, returns the whole list.
    // Comparing vectors compares order as well, so a shuffled result would fail.
    for (int amount : {20, 25})
        EXPECT_EQ(Level::GetNormalRandomCubes(cubes, amount, generator), cubes) << amount;
    for (int amount : {0, -1})
        EXPECT_TRUE(Level::GetNormalRandomCubes(cubes, amount, generator).empty()) << amount;
    // With no cubes to pick from, a positive amount must still end in an empty choice.
    EXPECT_TRUE(Level::GetNormalRandomCubes({}, 3, generator).empty());
}

TEST_F(LevelBlock, RandomPerkCubesAreDistinctAndKeepTheirDistance) {
    std::vector<CubeSpec> grid;
    // A hundred cubes on a 10 by 10 grid leave room for six picks at full distance, so no relaxing
    // is expected here, unlike in the short row further down.
    for (int z = 0; z < 10; ++z)
        for (int x = 0; x < 10; ++x)
            grid.push_back({static_cast<float>(x), static_cast<float>(z)});
    Level* level = MakeLevel(grid);
    const std::vector<Cube*> cubes = level->GetCubes();
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Engine::RandomGenerator generator(seed);
        const auto chosen = Level::GetNormalRandomCubes(cubes, 6, generator);
        ASSERT_EQ(chosen.size(), 6u);
        // A set drops repeated pointers, so six entries mean six different cubes.
        EXPECT_EQ(std::set<Cube*>(chosen.begin(), chosen.end()).size(), 6u);
        // Starting j at i + 1 compares each pair once and no cube with itself: six picks give 15
        // pairs for a seed.
        for (size_t i = 0; i < chosen.size(); ++i)
            for (size_t j = i + 1; j < chosen.size(); ++j) {
                const glm::vec3 d =
                    chosen[i]->GetTransform().Position() - chosen[j]->GetTransform().Position();
                EXPECT_GE(std::sqrt(glm::dot(d, d)), Level::MinDistanceBetweenPerks) << "seed " << seed;
            }
    }
    // Four of five cubes in a row cannot be 3 apart: the distance relaxes and the choice still ends,
    // never picking a cube twice.
    Level* row = MakeLevel(Row(5, 20.0f));
    Engine::RandomGenerator generator(3);
    const auto chosen = Level::GetNormalRandomCubes(row->GetCubes(), 4, generator);
    EXPECT_EQ(std::set<Cube*>(chosen.begin(), chosen.end()).size(), 4u);
}

TEST_F(LevelBlock, TheGaussianIndexStaysInRangeAndFavoursTheMiddle) {
    Engine::RandomGenerator generator(11);
    std::vector<int> counts(30, 0);
    for (int i = 0; i < 6000; ++i) {
        const int index = Level::GetGaussianRandomIndex(30, generator);
        // Both range checks are fatal because the index is used on counts straight afterwards.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 30);
        ++counts[static_cast<size_t>(index)];
    }
    // A flat draw would put about 6000 / 30 = 200 in each slot. Slot 15 leading slot 3 more than
    // fourfold shows that the middle is favoured.
    EXPECT_GT(counts[15], 4 * counts[3]);
    EXPECT_EQ(Level::GetGaussianRandomIndex(1, generator), 0);
}

TEST_F(LevelBlock, ApplyPerksUsesTheDesignersCubesOnAFirstPlayingElseTheRandomChoice) {
    std::vector<CubeSpec> cubes = Row(10);
    cubes[2].initialPerk = cubes[7].initialPerk = true;
    Level* marked = MakeLevel(cubes);
    marked->ApplyPerks(true);
    std::vector<int> perks;
    const auto all = marked->GetCubes();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->HasPerk()) perks.push_back(static_cast<int>(i));
    // Comparing the indices, not just their number, proves that the marked cubes themselves were
    // used.
    EXPECT_EQ(perks, (std::vector<int>{2, 7}));
    EXPECT_TRUE(all[2]->perkObject->ActiveSelf());

    // Not a first playing: the random choice of perksNumber (3) cubes.
    Level* again = MakeLevel(cubes, {0, 0, 30});
    again->ApplyPerks(false);
    const auto second = again->GetCubes();
    // The list still holds two designer cubes, so a count of 3 tells the random choice apart from
    // the designers' marks.
    EXPECT_EQ(std::count_if(second.begin(), second.end(), [](Cube* c) { return c->HasPerk(); }), 3);

    // A first playing of a level without designer perk cubes also draws at random; the perk-count
    // talent (1.5 -> 2 more) adds to it.
    Global::TalentsManager().Purhase(Talents::ETalentType::AddPerk, {0, -1, -1});
    Level* unmarked = MakeLevel(Row(30), {0, 0, 60});
    unmarked->ApplyPerks(true);
    const auto third = unmarked->GetCubes();
    // Three from perksNumber and two from the talent make 5.
    EXPECT_EQ(std::count_if(third.begin(), third.end(), [](Cube* c) { return c->HasPerk(); }), 5);
}

TEST_F(LevelBlock, CreativeModeWithoutLevelPerksMarksNothing) {
    // The parameters are written before the level is built, because the cubes' starting health
    // depends on them.
    WriteAsset("Parameters/CreativesParameters.json", R"({"creativeMode": true, "useLevelPerks": false,
        "cubesHealthMultiplier": 2})");
    std::vector<CubeSpec> cubes = Row(10);
    // The designer's mark is there on purpose: a first playing would normally use it, and here it
    // must stay without effect.
    cubes[4].initialPerk = true;
    Level* level = MakeLevel(cubes);
    level->ApplyPerks(true);
    for (Cube* c : level->GetCubes())
        EXPECT_FALSE(c->HasPerk());
    EXPECT_EQ(level->GetCubes()[0]->CurrentHealth(), 10.0f); // the creative health factor
}

TEST_F(LevelBlock, AdvancesOnlyWhileRunningAndReportsTheNearestCorner) {
    // The nearest cubes come last in the list, at local z 3. A report taken from the first cube,
    // at z 4, would be one unit off.
    Level* level = MakeLevel({{0, 4}, {1, 3}, {2, 3}}, {0, 0, 10});
    std::vector<float> reports;
    EventBus::LevelPositionChanged.Subscribe(this, [&](float z) { reports.push_back(z); });
    Step(10);
    EXPECT_TRUE(reports.empty());
    EXPECT_FLOAT_EQ(level->GetTransform().Position().z, 10.0f);
    EventBus::LevelStarted.Raise();
    Step(30);
    const float z = level->GetTransform().Position().z;
    // Thirty frames are half a second, so at speed 2 the block moves one unit, from 10 to 9.
    EXPECT_NEAR(z, 10.0f - 2.0f * 0.5f, 1e-3f);
    ASSERT_EQ(reports.size(), 30u);
    // With the block at 9 the last report is 9 + 3 - 0.5 = 11.5, the near face of the cube rather
    // than its centre.
    EXPECT_NEAR(reports.back(), z + 3.0f - 0.5f, 1e-4f); // cube at local z 3, half a unit deep
    // A paused game stands still.
    Engine::Time::SetTimeScale(0.0f);
    Step(10);
    EXPECT_FLOAT_EQ(level->GetTransform().Position().z, z);
    Engine::Time::SetTimeScale(1.0f);
    // A slow-down halves the speed.
    level->SlowDown(0.5f);
    EXPECT_FLOAT_EQ(level->MovementSpeed(), 1.0f);
}

TEST_F(LevelBlock, ThePurchasedLevelSpeedTalentSlowsTheBlock) {
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 100);
    auto& talents = Global::TalentsManager();
    // Both purchases are asserted, so a refused one stops the test here instead of showing up
    // later as a wrong speed.
    ASSERT_TRUE(talents.Purhase(Talents::ETalentType::AddPerk, {0, -1, -1}));
    ASSERT_TRUE(talents.Purhase(Talents::ETalentType::LevelSpeed, {1, -1, -1}));
    Level* level = MakeLevel(Row(1));
    EXPECT_FLOAT_EQ(level->MovementSpeed(), 2.0f * 0.75f);
}

TEST_F(LevelBlock, APushReplacesARunningPushAndTheBlockAdvancesAfterwards) {
    Level* level = MakeLevel(Row(3), {0, 0, 10});
    // Pushed before the level runs: the block starts advancing when the push ends.
    level->Push(2.0f);
    // A push alone does not make the block active; that happens when the push ends, without
    // LevelStarted being raised in this test.
    EXPECT_FALSE(level->IsActive());
    Step(30);
    const float secondStart = level->GetTransform().Position().z;
    // After 30 frames the first push of 2 is still under way, somewhere between 10.5 and 12, so
    // the second push has something to replace.
    EXPECT_GT(secondStart, 10.5f);
    EXPECT_LT(secondStart, 12.0f);
    level->Push(3.0f);
    // A push lasts 60 frames; the extra one lets its end take effect.
    Step(61);
    EXPECT_FALSE(level->IsPushing());
    EXPECT_TRUE(level->IsActive());
    const float afterPush = level->GetTransform().Position().z;
    // The goal is counted from where the second push began, and the rest of the first is not added
    // on top. The tolerance is two frames of advance at speed 2, about 0.067, as the block may
    // already be moving back.
    EXPECT_NEAR(afterPush, secondStart + 3.0f, 2.0f * 2.0f / 60.0f);
    Step(30);
    // Half a second at speed 2 is one unit; 0.9 leaves some slack.
    EXPECT_LT(level->GetTransform().Position().z, afterPush - 0.9f);
}

TEST_F(LevelBlock, TheEndOfTheLevelAndTheCannonsDestructionStopTheBlock) {
    Level* level = MakeLevel(Row(2), {0, 0, 10});
    int failed = 0;
    level->Failed.Subscribe(this, [&] { ++failed; });
    EventBus::LevelStarted.Raise();
    level->Push(1.0f);
    // Only 5 of the push's 60 frames have run, so the cannon is destroyed in the middle of a push
    // and both kinds of movement have to stop.
    Step(5);
    EventBus::PlayerShipDestroyed.Raise();
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(level->IsActive());
    EXPECT_FALSE(level->IsPushing());
    const float z = level->GetTransform().Position().z;
    // Sixty frames are enough for the rest of the push to show if it were still running.
    Step(60);
    EXPECT_FLOAT_EQ(level->GetTransform().Position().z, z);

    Level* other = MakeLevel(Row(2), {0, 0, 30});
    EventBus::LevelStarted.Raise();
    EXPECT_TRUE(other->IsActive());
    EventBus::LevelCompleted.Raise();
    EXPECT_FALSE(other->IsActive());
}

TEST_F(LevelBlock, TheLightUpStaggerSpreadsOverTheBackgroundsAndOneLightsAtOnce) {
    EXPECT_EQ(Level::LightUpDelay(0, 1), 0.0f);
    EXPECT_EQ(Level::LightUpDelay(0, 0), 0.0f);
    // The expected delays follow index * 0.75 / (count - 1): 1 * 0.75 / 1 = 0.75, and 2 * 0.75 / 3
    // = 0.5. The last background thus starts at 0.75 however many there are, and counts of 1 and 0
    // need their own answer because the divisor would be 0 or negative.
    EXPECT_FLOAT_EQ(Level::LightUpDelay(1, 2), 0.75f);
    EXPECT_FLOAT_EQ(Level::LightUpDelay(2, 4), 0.5f);
    EXPECT_FLOAT_EQ(Level::LightUpDelay(3, 4), 0.75f);

    // One cube destroyed leaves one background; the finish arrives after the slide home (1 s), one
    // light-up (0.75 s) and the pause (0.3 s).
    Level* level = MakeLevel(Row(1), {0, 0, 10});
    Step(1);
    Cube* cube = level->GetCubes()[0];
    cube->DealDamage(100.0f);
    Step(1);
    ASSERT_EQ(level->RegisteredCubeBackgrounds().size(), 1u);
    EXPECT_TRUE(level->RegisteredCubeBackgrounds()[0]->ActiveSelf());
    // The block is moved away from its starting place at 10 so that the slide home has a distance
    // to cover.
    level->GetTransform().SetPosition({0, 0, 5});
    bool finished = false;
    level->AnimateFinish([&] { finished = true; });
    // The whole finish takes 1 + 0.75 + 0.3 = 2.05 s, or 123 frames. At 120 frames it must still
    // be running, and the 12 further frames take it past the end.
    Step(60 * 2);
    EXPECT_FALSE(finished);
    Step(12);
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(level->GetTransform().Position().z, 10.0f);
    // The tile is lit: metallic at the highlight value, its outline grown to full width in white.
    Engine::GameObject* tile = level->RegisteredCubeBackgrounds()[0].Get();
    EXPECT_NEAR(tile->GetComponent<Engine::MeshRenderer>()->GetFloat("_Metallic"),
                Level::BackgroundHighlightMetallic, 1e-4f);
    const Engine::Outline* outline = tile->GetComponent<Engine::Outline>();
    EXPECT_TRUE(outline->IsEnabled());
    EXPECT_FLOAT_EQ(outline->width, Level::BackgroundOutlineWidth);
    EXPECT_EQ(outline->color, Engine::Color::White());
}

} // namespace
