// What the shared run leaves in the analytics files: every level the bot played has one start line
// and then one end line (won or failed), each line valid JSON, the same reports as the debug log.
#include "integration/LongRun.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using OrvaneTest::CountOf;

namespace {

/// Every line of the analytics files, oldest file first.
std::vector<std::string> AnalyticsLines(const std::filesystem::path& dataDir) {
    const std::filesystem::path folder = dataDir / "analytics";
    std::vector<std::filesystem::path> files;
    for (int i = 9; i >= 1; --i)
        if (std::filesystem::exists(folder / ("events." + std::to_string(i) + ".jsonl")))
            files.push_back(folder / ("events." + std::to_string(i) + ".jsonl"));
    files.push_back(folder / "events.jsonl");
    std::vector<std::string> lines;
    for (const auto& file : files) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    return lines;
}

} // namespace

ORVANE_LONG_RUN_CHECK(AnalyticsLines, "analytics: one start and one end line per level played") {
    const std::vector<std::string> lines = AnalyticsLines(run.dataDir);
    ASSERT_FALSE(lines.empty()) << "no analytics file in " << run.dataDir;
    int starts = 0, ends = 0, wins = 0;
    bool open = false;
    for (const std::string& line : lines) {
        const Engine::Json j = Engine::Json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << "not JSON: " << line;
        ASSERT_TRUE(j.contains("params") && j["params"].is_object()) << line;
        const std::string event = j.value("event", "");
        if (event == "level_start") {
            EXPECT_FALSE(open) << "a start before the previous level ended: " << line;
            open = true;
            ++starts;
        } else {
            EXPECT_TRUE(event == "level_complete" || event == "level_fail") << line;
            EXPECT_TRUE(open) << "an end without its start: " << line;
            open = false;
            ++ends;
            if (event == "level_complete" && j["params"].value("mode", "") == "main") ++wins;
        }
        // Campaign levels are "main"; picture levels name their pack.
        const std::string mode = j["params"].value("mode", "");
        EXPECT_TRUE(mode == "main" || (mode.rfind("content_", 0) == 0 && mode.size() > 8)) << line;
    }
    EXPECT_FALSE(open) << "the last level has no end line";
    EXPECT_EQ(ends, starts);
    EXPECT_EQ(wins, run.progress.value("completedLevels", -1)) << "one complete line per campaign level won";
    EXPECT_EQ(CountOf(run.log, "[Analytics]</color>: <b>LevelStarted</b>"), starts);
}
