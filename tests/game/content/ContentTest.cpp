// Content packs and picture levels: how a picture becomes cells, how a picture level is built, scored
// and won, what the content manager decides about packs, and the ranks the crowns lead to.
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "game/balls/BallsManager.h"
#include "game/content/ContentHelper.h"
#include "game/content/ContentLevel.h"
#include "game/content/ContentLevelController.h"
#include "game/content/ContentManager.h"
#include "game/content/ContentParameters.h"
#include "game/core/EventBus.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/core/IGameController.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/ranks/RanksManager.h"
#include "game/ranks/RanksParameters.h"
#include "game/ranks/ui/PlayerProfilePopup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Orvane;
using Content::ContentHelper;
using Content::EImageFilterMode;

namespace {

// Follows a picture from its pixels to a won level, then on to the packs, crowns and avatars that
// depend on it. The sampling tests call the helper on pictures built in memory; the others write a
// small set of assets, initialise the content manager from them and read back progress, currency
// and events. A picture level starts with RunLevel, which picks the level and asks the registered
// game controller to load the gameplay; the class here takes that role and counts the requests. A
// level controller then prepares, starts and runs the cubes.
class GameControllerStandIn : public IGameController {
public:
    GameControllerStandIn() { SetInstance(this); }
    ~GameControllerStandIn() override { ClearInstance(this); }
    void LeaveLevel() override {}
    void LoadContentGameplay() override { ++contentLoads; }
    void ReloadLobby() override {}
    int contentLoads = 0;
};

/// A sprite of `w` x `h` clear pixels with `set` (x, y from the bottom, rgba) painted in.
std::shared_ptr<Engine::UI::Sprite> Picture(int w, int h,
                                            const std::vector<std::pair<glm::ivec2, glm::u8vec4>>& set) {
    // Zeroed bytes give alpha 0, so a pixel that is not listed counts as clear.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (const auto& [p, c] : set) {
        // Flips y, since callers count from the bottom while the buffer starts at the top: in a
        // picture 64 high, y = 60 is stored in row 64 - 1 - 60 = 3.
        uint8_t* d = &rgba[(static_cast<size_t>(h - 1 - p.y) * w + p.x) * 4]; // rows top first
        d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = c.a;
    }
    return Engine::UI::Sprite::FromPixels(w, h, rgba.data());
}

// ---------------------------------------------------------------------------------------------
// Sampling

TEST(ContentSampling, PointReadsTheCellCentreWithRowZeroAtTheBottom) {
    // A 64 x 64 picture on an 8 x 8 grid: cell (0, 7) is the top-left one and reads pixel (4, 60).
    const auto image = Picture(64, 64, {{{4, 60}, {200, 10, 20, 255}}, {{60, 4}, {10, 200, 20, 255}}});
    Engine::Color c;
    // Each cell is 64 / 8 = 8 pixels wide, so its centre is at 8 x cell + 4: x = 4 and y = 60
    // here. Mixing up the row direction would read a clear pixel and return false.
    ASSERT_TRUE(ContentHelper::TryGetBlockColor(image.get(), 0, 7, 8, EImageFilterMode::Point, 0.5f, c));
    EXPECT_NEAR(c.r, 200 / 255.0f, 1e-4);
    EXPECT_EQ(c.a, 1.0f);
    // The opposite corner, pixel (60, 4), has another colour, so swapped axes would show as well.
    ASSERT_TRUE(ContentHelper::TryGetBlockColor(image.get(), 7, 0, 8, EImageFilterMode::Point, 0.5f, c));
    EXPECT_NEAR(c.g, 200 / 255.0f, 1e-4);
    // This cell reads pixel (12, 60), which is clear.
    EXPECT_FALSE(ContentHelper::TryGetBlockColor(image.get(), 1, 7, 8, EImageFilterMode::Point, 0.5f, c));
    EXPECT_FALSE(ContentHelper::TryGetBlockColor(nullptr, 0, 0, 8, EImageFilterMode::Point, 0.5f, c));
}

TEST(ContentSampling, AlphaAtTheThresholdKeepsTheCellAndBelowDropsIt) {
    // Written as the same division by 255 that turns a byte into a float, so alpha 128 meets the
    // threshold exactly and 127 falls one step short.
    const float threshold = 128 / 255.0f;
    struct Row {
        uint8_t alpha;
        bool kept;
    };
    for (const Row& row : {Row{128, true}, Row{127, false}, Row{255, true}, Row{0, false}}) {
        const auto image = Picture(1, 1, {{{0, 0}, {90, 90, 90, row.alpha}}});
        Engine::Color c;
        EXPECT_EQ(
            ContentHelper::TryGetBlockColor(image.get(), 0, 0, 1, EImageFilterMode::Point, threshold, c),
            row.kept)
            << int(row.alpha);
    }
}

TEST(ContentSampling, BilinearAveragesTheCellAlphaIncluded) {
    // A 2 x 2 cell, its left half clear and its right half opaque red: alpha 0.5 on average.
    const auto image = Picture(2, 2, {{{1, 0}, {255, 0, 0, 255}}, {{1, 1}, {255, 0, 0, 255}}});
    Engine::Color c;
    EXPECT_TRUE(ContentHelper::TryGetBlockColor(image.get(), 0, 0, 1, EImageFilterMode::Bilinear, 0.5f, c));
    // Alpha decides only whether the cell is kept; the colour handed back is opaque even though
    // the average was 0.5.
    EXPECT_EQ(c.a, 1.0f);
    // The same average of 0.5 misses a slightly higher threshold.
    EXPECT_FALSE(ContentHelper::TryGetBlockColor(image.get(), 0, 0, 1, EImageFilterMode::Bilinear, 0.51f, c));
}

// ---------------------------------------------------------------------------------------------
// The content manager and a picture level, on assets of the test's own

class ContentTest : public Testing::GameTest {
protected:
    // Builds a picture level small enough to count by hand: a 4 x 4 picture, and a level prefab
    // with one cube per pixel.
    void SetUp() override {
        GameTest::SetUp();
        UseOwnAssets();
        // 4 x 4, the top-left quarter clear, the rest a colour per row (bottom row 0).
        Engine::Render::Image quarter(4, 4);
        // Red tells the rows apart: 40, 80, 120 and 160 from the bottom up. Leaving out 4 of the
        // 16 pixels keeps 12 cells.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (!(x < 2 && y >= 2)) quarter.Set(x, y, glm::u8vec4(40 * (y + 1), 100, 200, 255));
        // Saving the PNG files needs the folder to exist already.
        std::filesystem::create_directories(assets->Path() / "Pictures");
        ASSERT_TRUE(quarter.SavePng(assets->Path() / "Pictures/Quarter.png"));
        // No pixel is set, so the picture loads but has no cell to play.
        ASSERT_TRUE(Engine::Render::Image(4, 4).SavePng(assets->Path() / "Pictures/Clear.png"));
        std::string cubes;
        // The names carry the template order, Cube0 to Cube15, so a test can tell which cell a
        // cube came from. The health of 5 differs from the hit points the tests expect, which
        // shows that the level replaces it.
        for (int i = 0; i < 16; ++i)
            cubes += std::string(i ? "," : "") + R"({"name": "Cube)" + std::to_string(i) +
                     R"(", "components": [{"type": "ContentCube", "health": 5}]})";
        WriteAsset("Levels/Picture.json",
                   R"({"name": "Picture", "components": [{"type": "ContentLevel"}], "children": [)" + cubes +
                       "]}");
        WriteAsset("Parameters/BallsParameters.json", R"({"inventorySizes": [[3, 2]], "initialPrice": 10})");
        // The ranks end at 100, 300 and 1000 points. A first win pays 10 crowns and a replay 2, so
        // the two cannot be confused.
        WriteAsset("Parameters/RanksParameters.json",
                   R"({"crownReward": 10, "crownReplayReward": 2, "maxPoints": 1000, "maxPlace": 5000,
                       "ranks": [{"title": "a", "maxPoints": 100}, {"title": "b", "maxPoints": 300},
                                 {"title": "c", "maxPoints": 1000}]})");
        WriteParameters(0.5f);
    }
    // Separate from SetUp so that a test can change the difficulty, which must happen before the
    // content manager initialises. Of pack 1's five levels, the second names a missing file and
    // the fourth is fully clear, leaving a, b and c at indices 0, 1 and 2. Packs 2 and 3 cost 50
    // and 30 gems.
    void WriteParameters(float difficulty) {
        WriteAsset("Parameters/ContentParameters.json",
                   R"({"difficulty": )" + std::to_string(difficulty) + R"(, "perksNumber": 3,
            "refreshLikesPlaysInterval": 86400, "refreshLikesPlaysStep": 0.05, "alphaThreshold": 0.5,
            "levelPrefab": "Levels/Picture", "cubesCount": 16, "packs": [
              {"id": 1, "title": "one", "price": 0, "initialLikes": 200, "initialPlays": 1000, "levels": [
                {"Name": "a", "Icon": "Pictures/Quarter"}, {"Name": "gone", "Icon": "Pictures/Missing"},
                {"Name": "b", "Icon": "Pictures/Quarter"}, {"Name": "clear", "Icon": "Pictures/Clear"},
                {"Name": "c", "Icon": "Pictures/Quarter"}]},
              {"id": 2, "title": "two", "price": 50, "levels": [{"Name": "a", "Icon": "Pictures/Quarter"}]},
              {"id": 3, "title": "three", "price": 30, "levels": [{"Name": "a", "Icon": "Pictures/Quarter"}]}]})");
    }
    Content::ContentManager& Content() { return Global::ContentManager(); }

    /// A picture level of pack 1 prepared, launched and run, with its cubes registered.
    Content::ContentLevelController* StartPictureLevel(int levelIndex) {
        // An EXPECT, because ASSERT macros return without a value and cannot be used in a function
        // that returns one.
        EXPECT_TRUE(Content().RunLevel(1, levelIndex));
        auto* controller =
            Engine::GameObject::Create("LevelController")->AddComponent<Content::ContentLevelController>();
        // The order matters: RunLevel above picks the picture that PrepareLevel lays over the
        // cubes, and the two frames after the start let the remaining cubes register.
        controller->PrepareLevel();
        controller->StartLevel();
        controller->RunLevel();
        Step(2);
        return controller;
    }
    // As a member of the fixture it is registered before SetUp runs and withdrawn after TearDown,
    // so RunLevel finds a controller throughout the test.
    GameControllerStandIn game;
};

TEST_F(ContentTest, LevelsWithoutAPictureOrWithoutAnOpaqueCellAreReportedAndLeftOut) {
    Engine::Log::Capture log;
    Content().Initialize();
    ASSERT_EQ(Content().GetLevelsCount(1), 3);
    // The log counts levels as the file lists them, while GetLevels holds just the playable ones.
    // So "b", third in the file, is at index 1 here.
    EXPECT_EQ(Content().GetLevels(1)[1]->Name, "b");
    EXPECT_TRUE(log.Contains("pack 1 level 1 (gone) has no picture"));
    EXPECT_TRUE(log.Contains("pack 1 level 3 (clear) has no cell opaque enough"));
}

TEST_F(ContentTest, APictureWithAClearQuarterGivesTwelveCubesAndPerksAtAQuarterHalfAndThreeQuartersGone) {
    // Set before the level is built, because the cubes take their hit points from the balls on the
    // board.
    Global::PlayerProgress().BallsData().SetLevel(0, 0, 2);
    Content().Initialize();
    Ranks::RanksManager& ranks = Global::RanksManager();
    // Has to come before the level is launched, since the launch tells the ranks whether a win is
    // a first one or a replay.
    ranks.Initialize();
    Content::ContentLevelController* controller = StartPictureLevel(0);
    EXPECT_EQ(game.contentLoads, 1);
    EXPECT_TRUE(GameMode::IsContentMode());
    ASSERT_EQ(controller->RegisteredCubes().size(), 12u) << "the clear quarter's cubes never register";
    // The count that perks are measured against is 12, not the template's 16. Otherwise the level
    // would begin with a quarter already gone.
    EXPECT_EQ(controller->MaxCubes(), 12);
    EXPECT_EQ(controller->ReceivedPerks(), 0) << "removing the clear cubes offers nothing";
    // Template order is the top row first: cubes 0, 1, 4 and 5 are the clear quarter, so the third
    // cube standing is cube 6, in row 1 from the top, which is picture row y = 2.
    auto* third = dynamic_cast<Content::ContentCube*>(controller->RegisteredCubes()[2]);
    // The list holds the base cube type, and the colour belongs to the picture cube, so the cast
    // has to succeed before it is read.
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetGameObject().Name(), "Cube6");
    // Row y = 2 was painted with red 40 x 3 = 120.
    EXPECT_NEAR(third->color.r, 120 / 255.0f, 1e-4);

    // 12 cubes: the choices come with the 3rd, 6th and 9th cube gone (75, 50 and 25 % left).
    const int expected[] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    // A destroyed cube leaves the list at once, so front() is a new cube on each pass. One hit of
    // 1000 is far above the 2 hit points a cube has here. The loop stops at 11 to keep the level
    // unfinished.
    for (int i = 0; i < 11; ++i) {
        controller->RegisteredCubes().front()->DealDamage(1000.0f);
        EXPECT_EQ(controller->ReceivedPerks(), expected[i]) << i + 1 << " cubes gone";
    }
    // The last cube wins the level: the pack advances and the first win pays the full crowns.
    controller->RegisteredCubes().front()->DealDamage(1000.0f);
    EXPECT_TRUE(controller->IsCompleted());
    // Level 0 was the next one to win, so the pack goes from 0 to 1.
    EXPECT_EQ(Global::PlayerProgress().ContentData().GetCompletedLevels(1), 1);
    // Gives the win time to play out before the crowns are read.
    Step(240);
    EXPECT_EQ(Global::PlayerProgress().RanksData().PlayerPoints(), 10);
}

TEST_F(ContentTest, CreativeModeWithoutLevelPerksOffersNoPerkChoiceAndKeepsThePictureHitPoints) {
    // Picture cubes take their hit points from the board's balls, never from the creative health factor.
    WriteAsset("Parameters/CreativesParameters.json",
               R"({"creativeMode": true, "cubesHealthMultiplier": 3})");
    Global::PlayerProgress().BallsData().SetLevel(0, 0, 2);
    Content().Initialize();
    Content::ContentLevelController* controller = StartPictureLevel(0);
    ASSERT_EQ(controller->RegisteredCubes().size(), 12u);
    // A level-2 ball has power 2 and is both the weakest and the strongest here. The creative
    // factor of 3 would have made it 6.
    EXPECT_FLOAT_EQ(controller->RegisteredCubes().front()->CurrentHealth(), 2.0f);
    for (int i = 0; i < 11; ++i)
        controller->RegisteredCubes().front()->DealDamage(1000.0f);
    // In a normal game 11 of 12 cubes gone would have brought three choices.
    EXPECT_EQ(controller->ReceivedPerks(), 0);
}

// The difficulty written to the parameters and the hit points expected for it on a board with
// powers 2 and 16.
struct HealthCase {
    const char* name;
    float difficulty;
    float health;
};

class PictureHealth : public ContentTest, public ::testing::WithParamInterface<HealthCase> {};

// The hit points lie between the two powers in proportion to the difficulty: 2 + (16 - 2) x 0.5 =
// 9. Difficulties outside 0 to 1 are clamped first, so 1.5 gives 16 and -1 gives 2 rather than 23
// and -12.
TEST_P(PictureHealth, EveryCubeGetsTheSameHitPointsBetweenTheWeakestAndStrongestBall) {
    // Replaces the file from SetUp, so it has to come before Initialize reads the difficulty.
    WriteParameters(GetParam().difficulty);
    // Balls of levels 2 and 5: powers 2 and 16.
    Global::PlayerProgress().BallsData().SetLevel(0, 0, 2);
    Global::PlayerProgress().BallsData().SetLevel(1, 0, 5);
    Content().Initialize();
    Content::ContentLevelController* controller = StartPictureLevel(0);
    ASSERT_EQ(controller->RegisteredCubes().size(), 12u);
    for (Gameplay::Cube* cube : controller->RegisteredCubes())
        EXPECT_EQ(cube->CurrentHealth(), GetParam().health);
}

// The case names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Difficulty, PictureHealth,
                         ::testing::Values(HealthCase{"Half", 0.5f, 9.0f},
                                           HealthCase{"AboveOneIsClamped", 1.5f, 16.0f},
                                           HealthCase{"BelowZeroIsClamped", -1.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentTest, APurchaseMarksThePackOnlyWhenTheGemsWereSpent) {
    Content().Initialize();
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 60);
    EXPECT_TRUE(Content().IsContentPackUnlocked(1)) << "free";
    EXPECT_TRUE(Content().PurchaseContentPack(2));
    // 60 - 50 = 10.
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), 10);
    EXPECT_TRUE(Content().IsContentPackUnlocked(2));
    // 10 gems do not buy a pack of 30: nothing spent, still locked, and so after a reload.
    EXPECT_FALSE(Content().PurchaseContentPack(3));
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), 10);
    EXPECT_FALSE(Content().IsContentPackUnlocked(3));
    // Looks at the saved text rather than the live object, so a purchase that was never stored
    // fails here. The match depends on the order of the fields.
    EXPECT_NE(StoredProgress().find(R"({"ID":2,"CompletedLevels":0,"IsPurchased":true)"), std::string::npos);
    EXPECT_EQ(StoredProgress().find(R"({"ID":3,"CompletedLevels":0,"IsPurchased":true)"), std::string::npos);
    EXPECT_FALSE(Content().RunLevel(3, 0)) << "a locked pack cannot be played";
}

TEST_F(ContentTest, LevelsOpenOneAfterAnotherAndOnlyTheNextLevelAdvancesThePack) {
    Content().Initialize();
    Content::ContentData& data = Global::PlayerProgress().ContentData();
    // The count stands for levels 0 and 1 as won, which makes level 2 the next one to open.
    data.SetCompletedLevels(1, 2);
    struct Row {
        int level;
        bool unlocked, completed;
    };
    for (const Row& r : {Row{0, true, true}, Row{1, true, true}, Row{2, true, false}})
        EXPECT_EQ(
            std::make_pair(Content().IsLevelUnlocked(1, r.level), Content().IsLevelCompleted(1, r.level)),
            std::make_pair(r.unlocked, r.completed))
            << r.level;
    // Three levels are playable although the file lists five, so index 3 is already out of range.
    EXPECT_FALSE(Content().RunLevel(1, 3)) << "past the last playable level";
    ASSERT_TRUE(Content().RunLevel(1, 0));
    Content().CompleteLevel();
    EXPECT_EQ(data.GetCompletedLevels(1), 2) << "a replay advances nothing";
    ASSERT_TRUE(Content().RunLevel(1, 2));
    // Index 2 equals the completed count, so this win moves the count to 3 and finishes the pack.
    Content().CompleteLevel();
    EXPECT_EQ(data.GetCompletedLevels(1), 3);
    EXPECT_TRUE(Content().IsPackCompleted(1));
    EXPECT_FLOAT_EQ(Content().GetPackPorgress(1), 1.0f);
}

TEST_F(ContentTest, OnlyPictureLevelLaunchesArePlaysOfAPack) {
    Content().Initialize();
    EventBus::LevelLaunched.Raise(); // a campaign level
    // Outside a picture level there is no current pack, and a launch must not create a record for
    // a default id.
    EXPECT_TRUE(Global::PlayerProgress().ContentData().Packs().empty()) << "no record, not even for id 0";
    ASSERT_TRUE(Content().RunLevel(1, 0));
    EventBus::LevelLaunched.Raise();
    // Clearing the level ends content mode. Without that, the campaign launch below would be
    // counted for the pack as well.
    EventBus::LevelCleared.Raise();
    EXPECT_FALSE(Content().IsContentMode());
    EXPECT_FALSE(GameMode::IsContentMode());
    EventBus::LevelLaunched.Raise(); // the campaign again
    // Three launches were raised, and just the middle one belonged to the pack.
    EXPECT_EQ(Global::PlayerProgress().ContentData().GetPlays(1), 1);
}

TEST_F(ContentTest, LikesAndPlaysGrowFromRegistrationAndNeverShrinkBelowTheInitialCounts) {
    Content().Initialize();
    // Nothing has grown yet, as no time has passed since the pack was registered.
    EXPECT_EQ(Content().GetPackPlays(1), 1000);
    clock->Advance(3 * 86400 + 43200); // three and a half days
    // Growth is continuous rather than by whole days: 3.5 x 0.05 = 0.175, so 1000 becomes 1175 and
    // 200 likes become 235. Whole days alone would give 1150 plays.
    EXPECT_EQ(Content().GetPackPlays(1), 1175);
    EXPECT_EQ(Content().GetPackLikes(1), 235);
    Content().SwitchLikePack(1);
    // The player's own like is added after the growth, and a second switch takes it back.
    EXPECT_EQ(Content().GetPackLikes(1), 236);
    Content().SwitchLikePack(1);
    EXPECT_EQ(Content().GetPackLikes(1), 235);
    // A clock set before the registration, and an interval of 0 in the data, keep the initial counts.
    EXPECT_EQ(Content::ContentManager::LikesPlaysMultiplier(-5 * 86400.0, 86400, 0.05), 1.0);
    // An interval of 0 cannot be divided by, so it has to be caught before the elapsed time is
    // split into intervals.
    EXPECT_EQ(Content::ContentManager::LikesPlaysMultiplier(3.5 * 86400.0, 0, 0.05), 1.0);
    EXPECT_EQ(Content::ContentManager::LikesPlaysMultiplier(3.5 * 86400.0, -10, 0.05), 1.0);
}

// ---------------------------------------------------------------------------------------------
// Ranks

TEST_F(ContentTest, RanksPlaceAndTheCrownsOfAReplay) {
    const Ranks::RanksManager& ranks = Global::RanksManager();
    struct Row {
        int points, rank;
        bool isMax;
        float progress;
    };
    // A rank starts where the one before it ends, so 100 points is already rank 2. Progress is
    // measured within the rank: (150 - 100) / (300 - 100) = 0.25. The last rank counts as full
    // from its first point, although its own limit is 1000.
    for (const Row& r : {Row{0, 1, false, 0.0f}, Row{99, 1, false, 0.99f}, Row{100, 2, false, 0.0f},
                         Row{150, 2, false, 0.25f}, Row{300, 3, true, 1.0f}, Row{5000, 3, true, 1.0f}}) {
        int number = 0;
        bool isMax = false;
        ranks.GetRank(r.points, number, isMax);
        EXPECT_EQ(number, r.rank) << r.points;
        EXPECT_EQ(isMax, r.isMax) << r.points;
        EXPECT_FLOAT_EQ(ranks.GetRankProgress(static_cast<float>(r.points)), r.progress) << r.points;
    }
    EXPECT_EQ(ranks.GetPlayerPlace(0), 5000);
    // The place falls evenly with the points: 5000 x (1 - 500 / 1000) = 2500. At 1000 points and
    // beyond it stops at 1.
    EXPECT_EQ(ranks.GetPlayerPlace(500), 2500);
    EXPECT_EQ(ranks.GetPlayerPlace(1000), 1);
    EXPECT_EQ(ranks.GetPlayerPlace(7000), 1);

    Content().Initialize();
    Global::RanksManager().Initialize();
    // Level 0 counts as won before it is launched, while level 1 is still open.
    Global::PlayerProgress().ContentData().SetCompletedLevels(1, 1);
    ASSERT_TRUE(Content().RunLevel(1, 0));
    // The launch event is what makes the ranks note whether this is a replay, so it is raised
    // again after the next RunLevel.
    EventBus::LevelLaunched.Raise();
    EXPECT_EQ(ranks.GetCrownReward(false), 2) << "a level completed before its launch is a replay";
    ASSERT_TRUE(Content().RunLevel(1, 1));
    EventBus::LevelLaunched.Raise();
    EXPECT_EQ(ranks.GetCrownReward(false), 10);
    EXPECT_EQ(ranks.GetCrownReward(true), 2) << "leaving pays the replay crowns";
}

TEST_F(ContentTest, AvatarsAreTheDefaultThenEveryPlayablePictureUnlockedByItsWin) {
    // Replaces the ranks from SetUp to name a default avatar that differs from the picture used by
    // the playable levels.
    WriteAsset("Parameters/RanksParameters.json",
               R"({"defaultAvatar": "Pictures/Clear", "ranks": [{"title": "a", "maxPoints": 100}]})");
    Content().Initialize();
    Ranks::RanksManager& ranks = Global::RanksManager();
    using Ranks::AvatarID;
    // Pack 1 keeps three of its five levels (one has no picture, one no opaque cell).
    const std::vector<AvatarID> all{AvatarID(0, 0), AvatarID(1, 0), AvatarID(1, 1),
                                    AvatarID(1, 2), AvatarID(2, 0), AvatarID(3, 0)};
    // The default (0, 0) comes first, then the packs in file order, with level indices counted
    // over the playable levels.
    EXPECT_EQ(ranks.GetAllAvatars(), all);
    // Unlocks (1, 0) and (1, 1), and the line below unlocks (3, 0); pack 2 has no win.
    Global::PlayerProgress().ContentData().SetCompletedLevels(1, 2);
    Global::PlayerProgress().ContentData().SetCompletedLevels(3, 1);
    const Engine::UI::Sprite* fallback = Global::RanksParameters().DefaultAvatar().get();
    ASSERT_NE(fallback, nullptr);
    struct Row {
        AvatarID avatar;
        bool unlocked;
        const Engine::UI::Sprite* sprite;
    };
    // The levels share one picture file, so this sprite also serves as the expected one for pack
    // 3.
    const Engine::UI::Sprite* quarter = Content().GetLevels(1)[0]->Icon.get();
    // A locked avatar such as (1, 2) still shows its own picture. An index past the end, a
    // negative one or an unknown pack is locked and falls back to the default.
    for (const Row& r : {Row{AvatarID(0, 0), true, fallback}, Row{AvatarID(1, 1), true, quarter},
                         Row{AvatarID(1, 2), false, quarter}, Row{AvatarID(3, 0), true, quarter},
                         Row{AvatarID(1, 3), false, fallback}, Row{AvatarID(9, 0), false, fallback},
                         Row{AvatarID(1, -1), false, fallback}}) {
        SCOPED_TRACE(std::to_string(r.avatar.PackID) + "/" + std::to_string(r.avatar.LevelIndex));
        EXPECT_EQ(ranks.IsAvatarUnlocked(r.avatar), r.unlocked);
        EXPECT_EQ(ranks.GetAvatarSprite(r.avatar).get(), r.sprite);
    }
    for (const Content::ContentPackData& pack : Global::PlayerProgress().ContentData().Packs())
        EXPECT_NE(pack.ID, 9) << "asking about a gone pack makes no record of it";
    // Unlocked avatars move to the front, and both groups keep their earlier order, so (3, 0)
    // passes (1, 2) and (2, 0).
    EXPECT_EQ(Ranks::OrderAvatarsForProfile(all),
              (std::vector<AvatarID>{AvatarID(0, 0), AvatarID(1, 0), AvatarID(1, 1), AvatarID(3, 0),
                                     AvatarID(1, 2), AvatarID(2, 0)}));

    int names = 0, avatars = 0;
    EventBus::PlayerNameChanged.Subscribe(this, [&] { ++names; });
    EventBus::PlayerAvatarChanged.Subscribe(this, [&] { ++avatars; });
    // Markup characters in a name are stored as typed, which the search in the saved text
    // confirms.
    ranks.SetPlayerName("<b>Ann</b>");
    ranks.SetPlayerAvatar(AvatarID(1, 1));
    EXPECT_EQ(std::make_pair(names, avatars), std::make_pair(1, 1));
    EXPECT_NE(StoredProgress().find(R"("playerName":"<b>Ann</b>")"), std::string::npos);
    EXPECT_NE(StoredProgress().find(R"("playerAvatar":{"PackID":1,"LevelIndex":1})"), std::string::npos);
    // The handlers refer to local counters, so they are removed before those go out of scope.
    EventBus::PlayerNameChanged.UnsubscribeAll(this);
    EventBus::PlayerAvatarChanged.UnsubscribeAll(this);
}

} // namespace
