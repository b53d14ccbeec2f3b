// The shipped talent tree and ball looks: complete, reachable, and named in both languages.
#include "support/GameTest.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "game/balls/BallsManager.h"
#include "game/balls/BallsParameters.h"
#include "game/core/Global.h"
#include "game/gameplay/LevelsParameters.h"
#include "game/progress/Currencies.h"
#include "game/talents/TalentsManager.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::Talents;

namespace {

// Checks the shipped parameters themselves rather than a tree made for the test. The first test
// lists every position of the tree and buys until nothing more is Ready, which shows that no
// position is out of reach. The others look up each title and description in both languages and
// compare neighbouring ball looks.
class ShippedTree : public Testing::GameTest {};

TEST_F(ShippedTree, TheTreeLoadsCleanlyAndEveryPositionCanBeBoughtInTurn) {
    Engine::Log::Capture capture;
    ASSERT_NE(TalentsParameters::Instance(), nullptr);
    ASSERT_NE(Balls::BallsParameters::Instance(), nullptr);
    // The streamed front() is evaluated only when the expectation fails, that is, when there is at
    // least one line to show.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    Global::BallsManager().Initialize();
    TalentsManager& m = Global::TalentsManager();
    m.Initialize();
    const auto& nodes = m.GetNodes();
    EXPECT_GE(nodes.size(), 15u);

    std::vector<TalentID> all;
    int expands = 0;
    bool branches = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // An index of -1 for branch and branch node means the node itself; (1, 0, 1) would be the
        // second talent in the first branch of node 1.
        all.emplace_back(static_cast<int32_t>(i), -1, -1);
        for (size_t b = 0; nodes[i].UseBranches && b < nodes[i].Branches.size(); ++b) {
            branches = true;
            for (size_t j = 0; j < nodes[i].Branches[b].Talents.size(); ++j)
                all.emplace_back(static_cast<int32_t>(i), static_cast<int32_t>(b), static_cast<int32_t>(j));
        }
    }
    EXPECT_TRUE(branches);
    for (const TalentID& id : all) {
        ASSERT_NE(m.GetTalentInfo(*m.GetTalentType(id)), nullptr);
        if (*m.GetTalentType(id) == ETalentType::ExpandInventory) ++expands;
    }
    EXPECT_NE(m.GetTalentInfo(ETalentType::BallsPrice), nullptr);
    // The first inventory size is the starting board, so a list of n sizes leaves room for n - 1
    // expansions.
    EXPECT_LE(expands, static_cast<int>(Global::BallsParameters().InventorySizes().size()) - 1);

    // A rich player buys every position: something is always Ready until the tree is done.
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 1000000);
    size_t bought = 0;
    // Passes repeat because a purchase can open a position the current pass has already gone by.
    // The loop ends with the first pass that buys nothing.
    for (bool progress = true; progress;) {
        progress = false;
        for (const TalentID& id : all)
            if (m.GetTalentState(id) == ETalentState::Ready && m.CanPurhase(id)) {
                ASSERT_TRUE(m.Purhase(*m.GetTalentType(id), id));
                ++bought;
                progress = true;
            }
    }
    EXPECT_EQ(bought, all.size());
    EXPECT_FALSE(m.CanPurchaseAnyTalent());
    EXPECT_EQ(Global::BallsManager().GetMatrix().Width(),
              Global::BallsParameters().InventorySizes().back().x);
    EXPECT_GT(m.GetTotalValueSum(ETalentType::LevelSpeed), 0.0f);
    EXPECT_LT(m.GetTotalValueSum(ETalentType::LevelSpeed), 0.5f);
}

TEST_F(ShippedTree, TalentsAndLevelsHaveTextsInEveryLanguage) {
    ASSERT_TRUE(Engine::Localization::LoadFolder(Engine::Application::AssetsDir() / "Localization"));
    std::vector<std::string> keys;
    for (const TalentInfo& info : Global::TalentsParameters().TalentInfos()) {
        keys.push_back(info.Title);
        keys.push_back(info.Description);
    }
    for (const auto& level : Global::LevelsParameters().Levels())
        keys.push_back(level->title);
    for (const char* language : {"English", "Russian"}) {
        Engine::Localization::SetLanguage(language);
        // Getting the key itself back counts as a missing text.
        for (const std::string& key : keys)
            EXPECT_NE(Engine::Localization::Get(key), key) << language << ": " << key;
    }
    Engine::Localization::SetLanguage("Russian");
    // Pins one literal text, since the loop above would also accept text in the wrong language.
    EXPECT_EQ(Engine::Localization::Get("level_title_09"), "Пришелец");
}

TEST_F(ShippedTree, BallLooksGrowWithTheLevel) {
    const auto& balls = Global::BallsParameters().Balls();
    ASSERT_GE(balls.size(), 8u);
    for (size_t i = 0; i < balls.size(); ++i) {
        EXPECT_NE(balls[i].Ball, nullptr) << i;
        // The first ball has no smaller neighbour, and i - 1 would wrap round for an unsigned
        // zero.
        if (i == 0) continue;
        EXPECT_GE(balls[i].Size, balls[i - 1].Size) << i;
        EXPECT_GE(balls[i].Glow, balls[i - 1].Glow) << i;
    }
}

} // namespace
