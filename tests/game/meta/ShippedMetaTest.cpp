// The shipped quest pool and achievement list: they load without a complaint, keep the day-switch
// kind in one of the two, and give the player a varied day and real ladders.
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "game/core/Global.h"
#include "game/meta/Achievements.h"
#include "game/meta/DailyQuests.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Orvane;

namespace {

class ShippedMeta : public Testing::GameTest {};

TEST_F(ShippedMeta, ThePoolAndTheLaddersLoadCleanAndKeepTheDaySwitchInOnePool) {
    Engine::Log::Capture log;
    const DailyQuests::DailyQuestsParameters* quests = DailyQuests::DailyQuestsParameters::Instance();
    const Achievements::AchievementsParameters* achievements =
        Achievements::AchievementsParameters::Instance();
    ASSERT_TRUE(quests && achievements);
    EXPECT_TRUE(EventTrackers::CheckDaySwitchPools(quests->UsesDaySwitch(), "quests",
                                                   achievements->UsesDaySwitch(), "achievements"));
    for (const std::string& line : log.Lines())
        ADD_FAILURE() << line;

    // A day draws from several kinds of task, with more candidates than places.
    std::set<std::string> kinds;
    int drawable = 0;
    for (const DailyQuests::DailyQuestConfig& q : quests->Quests()) {
        ASSERT_NE(q.eventTracker, nullptr) << q.id;
        kinds.emplace(q.eventTracker->Kind());
        if (q.probabilityWeight > 0) ++drawable;
        EXPECT_GT(q.reward.Amount, 0) << q.id;
    }
    EXPECT_GE(kinds.size(), 5u);
    EXPECT_GE(drawable, 3 * quests->MaxQuests());

    // Every ladder rises and pays, and the endless ones go on.
    for (const Achievements::AchievementConfig& a : achievements->Achievements()) {
        SCOPED_TRACE(a.id);
        EXPECT_GE(a.targets.size(), 3u);
        EXPECT_GT(a.reward, 0);
        EXPECT_GT(a.ThresholdAt(static_cast<int32_t>(a.targets.size())),
                  a.isInfinite ? a.targets.back() : -1);
    }
    EXPECT_GE(achievements->Achievements().size(), 5u);
}

} // namespace
