// The level reports: their exact parameter texts, what is written at once and what waits, the clock
// going back, reports held for a provider that starts late, the rotated files, and the API key kept
// out of every log line.
#include "support/GameTest.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/storage/KeyValueStore.h"
#include "game/analytics/AnalyticsDataCollector.h"
#include "game/analytics/AnalyticsParameters.h"
#include "game/analytics/FileAnalyticsProvider.h"
#include "game/core/EventBus.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/progress/PlayerProgress.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Orvane;
using namespace Orvane::Integrations::Analytics;
using Levels::ELevelFailReason;
using ::testing::ElementsAre;

// A file that does not exist opens as a failed stream, so the loop ends at once and the result is
// empty. Callers can't tell a missing file from an empty one here; the paused-dispatch test asks
// the file system instead.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// The "params" text of each line, checking on the way that every line is valid JSON.
std::vector<std::string> Params(const std::vector<std::string>& lines) {
    // Callers compare this list with the expected texts, so it keeps the order of the lines in the
    // file.
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        // The last argument turns exceptions off: broken text gives a discarded value, which is
        // not an object, so the test records a failure with the line instead of being thrown out
        // of.
        const Engine::Json j = Engine::Json::parse(line, nullptr, false);
        EXPECT_TRUE(j.is_object()) << line;
        // A bad line adds no entry, so the result can be shorter than the input. The rotation test
        // relies on that when it compares the two sizes.
        if (!j.is_object()) continue;
        // The raw text is cut out instead of printing the parsed object, so the order and spelling
        // of the parameters are compared exactly as written. The 9 is the length of the searched
        // key with its quotes and colon.
        const auto at = line.find("\"params\":") + 9;
        // The search runs from the end and includes the closing quote, so "timeSpent" inside the
        // parameters can't be taken for the line's own time. It needs the time to follow the
        // parameters directly.
        const auto end = line.rfind(",\"time\":");
        out.push_back(j.value("event", "") + " " + line.substr(at, end - at));
    }
    return out;
}

// Gives each test a private parameters file, a registered player and short ways to the file
// provider and the file it writes.
class Analytics : public Testing::GameTest {
protected:
    // Two seconds between dispatches is the number the paused-dispatch test counts its frames
    // against. Tests that need other parameters overwrite the file before they first ask for the
    // collector.
    void SetUp() override {
        GameTest::SetUp();
        UseOwnAssets();
        WriteAsset("Parameters/AnalyticsParameters.json", R"({"dispatchIntervalSeconds": 2.0})");
        Global::PlayerProgress(); // registered now: regTime is the clock's start
    }
    std::filesystem::path File() const {
        return Engine::KeyValueStore::DataFolder() / "analytics" / FileAnalyticsProvider::FileName;
    }
    // The cast is unchecked: it holds only while the first provider in the collector's list is the
    // file one, so it must not be used after SetProviders has put in another kind.
    FileAnalyticsProvider& Provider() {
        return static_cast<FileAnalyticsProvider&>(*Global::AnalyticsDataCollector().Providers().front());
    }
};

TEST_F(Analytics, ReportsCarryTheirParametersInOrderAndOnlyFailuresWaitForTheNextDispatch) {
    // Reports name the level being played, one past the completed ones: 11 completed gives level
    // 12 in each line below.
    Global::PlayerProgress().SetCompletedLevels(11);
    Global::AnalyticsDataCollector().Initialize();
    // Days are counted whole: 47 / 24 is 1.96, which reports as 1. The 125 seconds added later
    // still leave the total under 48 hours, so the day stays 1 throughout.
    clock->Advance(47 * 3600); // 47 hours after the first start: day 1

    Engine::Log::Capture log;
    EventBus::LevelStarted.Raise();
    EXPECT_THAT(Params(Lines(File())),
                ElementsAre(R"(level_start {"level":12,"daysSinceReg":1,"mode":"main"})"));

    clock->Advance(95);
    EventBus::LevelFailed.Raise(ELevelFailReason::Death);
    // Only the level start is in the file at this point; the failure sits in the provider's
    // buffer.
    EXPECT_EQ(Lines(File()).size(), 1u) << "a failure leaves with the next dispatch";
    EXPECT_EQ(Provider().PendingCount(), 1u);

    EventBus::LevelStarted.Raise();
    clock->Advance(30);
    EventBus::LevelCompleted.Raise();
    // The failure stands before the second start, so a report that is written at once first lets
    // out what was waiting, and the file keeps the order of events. The times are 95 from the
    // first start and 30 from the second.
    EXPECT_THAT(
        Params(Lines(File())),
        ElementsAre(
            R"(level_start {"level":12,"daysSinceReg":1,"mode":"main"})",
            R"(level_fail {"level":12,"reason":"death","timeSpent":95,"daysSinceReg":1,"mode":"main"})",
            R"(level_start {"level":12,"daysSinceReg":1,"mode":"main"})",
            R"(level_complete {"level":12,"timeSpent":30,"daysSinceReg":1,"mode":"main"})"));
    EXPECT_TRUE(
        log.Contains("<color=blue>[Analytics]</color>: <b>LevelStarted</b>. level: 12, days: 1, mode: main"));
    EXPECT_TRUE(log.Contains("<color=blue>[Analytics]</color>: <b>LevelFailed</b>. level: 12, reason: death, "
                             "time: 95, days: 1, mode: main"));
    EXPECT_TRUE(log.Contains(
        "<color=blue>[Analytics]</color>: <b>LevelCompleted</b>. level: 12, time: 30, days: 1, mode: main"));
}

TEST_F(Analytics, TimeSpentNeverGoesBelowZeroWhenTheClockGoesBack) {
    Global::AnalyticsDataCollector().Initialize();
    EventBus::LevelStarted.Raise();
    // The plain difference would be -600 seconds. The clock now also stands before the
    // registration time, and the day count must still be 0.
    clock->Advance(-600);
    EventBus::LevelFailed.Raise(ELevelFailReason::Leave);
    // No later report follows to carry the failure out, so the buffer is sent by hand.
    Provider().SendEventsBuffer();
    EXPECT_THAT(
        Params(Lines(File())),
        ElementsAre(
            R"(level_start {"level":1,"daysSinceReg":0,"mode":"main"})",
            R"(level_fail {"level":1,"reason":"leave","timeSpent":0,"daysSinceReg":0,"mode":"main"})"));
}

TEST_F(Analytics, APictureLevelReportsItsPacksAnalyticsName) {
    AnalyticsDataCollector& collector = Global::AnalyticsDataCollector();
    // The pack name comes from a callback, and the main mode reports without it: the same source
    // is set for both checks, and only the switch of game mode changes the answer.
    collector.SetContentPackNameSource([] { return std::string("animals"); });
    EXPECT_EQ(collector.GetMode(), "main");
    GameMode::Set(EGameMode::Content);
    EXPECT_EQ(collector.GetMode(), "content_animals");
}

TEST_F(Analytics, AWaitingFailureIsWrittenByTheRegularDispatchEvenWhileTheGameIsPaused) {
    Global::AnalyticsDataCollector().Initialize();
    EventBus::LevelFailed.Raise(ELevelFailReason::Death);
    Engine::Time::SetTimeScale(0.0f);
    Step(60); // one second of frames
    // The file is made by the first write, so its absence shows that nothing has left the buffer
    // after 1 of the 2 seconds.
    EXPECT_FALSE(std::filesystem::exists(File()));
    // 60 + 70 frames at 60 a second is about 2.17 seconds, just past the interval. With the time
    // scale at 0 this passes only if the dispatch counts unscaled time.
    Step(70);
    EXPECT_EQ(Lines(File()).size(), 1u);
    Engine::Time::SetTimeScale(1.0f);
}

// A provider whose service answers later.
class LateProvider final : public IAnalyticsProvider {
public:
    // The records live in the test's own vector, so the test can read them after the provider has
    // been handed over to the collector. The vector must outlive every report.
    explicit LateProvider(std::vector<std::string>& calls) : calls(calls) {}
    bool IsInitialized() const override { return started; }
    void Initialize() override {}
    void Start() {
        // Set before the signal is raised, so a listener that asks IsInitialized from inside the
        // signal already gets true.
        started = true;
        Initialized.Raise();
    }
    void LevelStarted(int level, int, const std::string&) override {
        calls.push_back("start " + std::to_string(level));
    }
    void LevelCompleted(int level, int, int, const std::string&) override {
        calls.push_back("complete " + std::to_string(level));
    }
    void LevelFailed(int level, const std::string& reason, int, int, const std::string&) override {
        calls.push_back("fail " + std::to_string(level) + " " + reason);
    }

private:
    std::vector<std::string>& calls;
    bool started = false;
};

TEST_F(Analytics, ReportsMadeBeforeAProviderStartsReachItInOrderOnce) {
    std::vector<std::string> calls;
    auto late = std::make_unique<LateProvider>(calls);
    // Taken before the move: the object keeps its address when its ownership passes to the
    // collector, and the test still needs it to start the provider.
    LateProvider* provider = late.get();
    std::vector<std::unique_ptr<IAnalyticsProvider>> list;
    list.push_back(std::move(late));
    AnalyticsDataCollector& collector = Global::AnalyticsDataCollector();
    collector.SetProviders(std::move(list));
    collector.Initialize();

    EventBus::LevelStarted.Raise();
    EventBus::LevelFailed.Raise(ELevelFailReason::Leave);
    EventBus::LevelCompleted.Raise();
    // The provider is in the list but not started, so the collector has to hold all three reports.
    EXPECT_TRUE(calls.empty());
    provider->Start();
    EXPECT_THAT(calls, ElementsAre("start 1", "fail 1 leave", "complete 1"));
    provider->Initialized.Raise();  // a second signal delivers nothing twice
    EventBus::LevelStarted.Raise(); // and a started provider gets reports at once
    EXPECT_THAT(calls, ElementsAre("start 1", "fail 1 leave", "complete 1", "start 1"));
}

TEST_F(Analytics, TheFileRotatesAtItsLimitAndKeepsTheNewestFiles) {
    // With the limit at 300 bytes and a line well over 80, a file holds three lines at most. Three
    // files hold at most nine of the 20 reports, so the oldest must be dropped.
    WriteAsset("Parameters/AnalyticsParameters.json", R"({"maxFileBytes": 300, "keptFiles": 2})");
    Global::AnalyticsDataCollector().Initialize();
    for (int i = 0; i < 20; ++i)
        EventBus::LevelStarted.Raise();
    const auto folder = File().parent_path();
    size_t lines = 0;
    // keptFiles counts only the rotated files: a value of 2 leaves the current file plus numbers 1
    // and 2, and number 3 must not appear.
    for (const char* name : {"events.jsonl", "events.1.jsonl", "events.2.jsonl"}) {
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
        EXPECT_LE(std::filesystem::file_size(folder / name), 300u) << name;
        const auto text = Lines(folder / name);
        // Equal sizes mean every line parsed, so a rotation never splits a report between two
        // files.
        EXPECT_EQ(Params(text).size(), text.size());
        lines += text.size();
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "events.3.jsonl"));
    EXPECT_LT(lines, 20u) << "the oldest lines went with the oldest file";
}

TEST_F(Analytics, TheApiKeyIsReadFromTheEnvironmentAndNeverLogged) {
    const std::string key = "0a1b2c3d-4e5f-6789-abcd-ef0123456789";
    // The key in the asset is malformed, as the list at the end confirms, so a provider that has a
    // key must have taken it from the environment.
    WriteAsset("Parameters/AnalyticsParameters.json", R"({"apiKey": "not-a-key"})");
    Engine::Log::Capture log;
    ::setenv(AnalyticsParameters::ApiKeyEnvironmentVariable, key.c_str(), 1);
    // The variable has to be set before this call and is removed again after the first report, so
    // it does not leak into later tests.
    Global::AnalyticsDataCollector().Initialize();
    EventBus::LevelStarted.Raise();
    ::unsetenv(AnalyticsParameters::ApiKeyEnvironmentVariable);
    EXPECT_TRUE(Provider().HasApiKey());
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find(key), std::string::npos) << line;
    for (const std::string& line : Lines(File()))
        EXPECT_EQ(line.find(key), std::string::npos) << line;

    EXPECT_TRUE(IsWellFormedApiKey(key));
    // In turn: nothing, no key shape, a last group one digit short, a digit where the first hyphen
    // belongs (the length is still right), and a last character that is not hexadecimal.
    for (const char* bad : {"", "not-a-key", "0a1b2c3d-4e5f-6789-abcd-ef012345678",
                            "0a1b2c3d04e5f-6789-abcd-ef0123456789", "0a1b2c3d-4e5f-6789-abcd-ef012345678g"})
        EXPECT_FALSE(IsWellFormedApiKey(bad)) << bad;
}

} // namespace
