// What the whole game shows of the lobby in the shared run: every level after the first was started
// from the lobby, the bot stopped in the lobby after the levels it was asked for, and every system open
// by then was announced exactly once, in the order they opened, and stays so across a restart.
#include "integration/LongRun.h"

#include <algorithm>
#include <string>
#include <vector>

using OrvaneTest::CountOf;

namespace {

/// The announcements the stored progress should hold after `completed` levels: every system open by
/// then, in the order they open (by level, then in the order of the parameters).
std::vector<int> ExpectedAnnouncements(int completed) {
    auto parameters = Engine::LoadJsonFile(std::string(ORVANE_SOURCE_DIR) +
                                           "/assets/Parameters/MetaSystemsParameters.json");
    EXPECT_TRUE(parameters);
    if (!parameters) return {};
    static const std::vector<std::string> names = {"DailyRewards", "DailyQuests", "Achievements", "Upgrades",
                                                   "Balls",        "BattlePass",  "Content"};
    struct Entry {
        int level, type;
    };
    std::vector<Entry> open;
    for (const Engine::Json& entry : (*parameters)["metaSystems"]) {
        const int type = static_cast<int>(
            std::find(names.begin(), names.end(), entry["type"].get<std::string>()) - names.begin());
        const int level = entry.value("levelToUnlock", 1);
        if (completed >= level - 1) open.push_back({level, type});
    }
    std::stable_sort(open.begin(), open.end(),
                     [](const Entry& a, const Entry& b) { return a.level < b.level; });
    std::vector<int> types;
    for (const Entry& e : open)
        types.push_back(e.type);
    return types;
}

} // namespace

ORVANE_LONG_RUN_CHECK(LobbyLevels, "lobby: the levels are played through the lobby and the bot stops there") {
    const int played = OrvaneTest::PlayedLevels(run.log);
    EXPECT_GE(played, OrvaneTest::LongRun::CompletedLevels) << run.log;
    EXPECT_EQ(CountOf(run.log, "the bot stops the game in the lobby"), 1) << run.log;
    // The first level comes straight after start-up; each later one from a lobby's start button.
    EXPECT_EQ(CountOf(run.log, "lobby chore \"play level\" presses start"), played - 1) << run.log;
}

ORVANE_LONG_RUN_CHECK(Announcements, "lobby: every open system is announced once, also across a restart") {
    const int completed = run.progress.value("completedLevels", 0);
    const Engine::Json& presented = run.progress["metaSystemsData"]["presentedMetaSystems"];
    std::vector<int> stored;
    for (const Engine::Json& t : presented)
        stored.push_back(t.get<int>());
    EXPECT_EQ(stored, ExpectedAnnouncements(completed)) << "after " << completed << " completed levels";
    EXPECT_EQ(run.afterRestart["metaSystemsData"], run.progress["metaSystemsData"])
        << "the restart announces nothing again";
}
