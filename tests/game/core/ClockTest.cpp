/*
 * Checks the in-game clock, its remaining-time texts and the day counter built on it, by moving a
 * controllable clock and stepping frames by hand. Time flows from that clock through a UTC offset
 * and a debug offset into TimeManager, and the day counter compares the resulting date with the
 * last one recorded in the player's progress. The two move separately: advancing the clock changes
 * the date, but a new day is noticed only once stepped frames run the periodic check. The debug
 * offset, localization tables and progress are shared state reached through static calls.
 */
#include "support/GameTest.h"

#include "engine/localization/Localization.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/core/TimeManager.h"
#include "game/core/UpdateSystem.h"
#include "game/progress/DaysInGameManager.h"
#include "game/progress/PlayerProgress.h"

#include <gmock/gmock.h>

using namespace Orvane;

namespace {

// Builds the expected values from calendar fields, so the tests compare with readable dates.
// Omitted time fields are 0, which gives midnight, the value CurrentDate is expected to return.
int64_t Year1Seconds(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    Engine::LocalDateTime t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
    return t.SecondsSinceYear1();
}

class Clock : public Testing::GameTest {};

TEST_F(Clock, GameTimeIsLocalWallTimeSinceYear1PlusTheStoredOffset) {
    clock->SetUtcOffset(3 * 3600); // 12:00 UTC is 15:00 here
    EXPECT_EQ(TimeManager::CurrentTime(), Year1Seconds(2024, 3, 10, 15));
    EXPECT_EQ(TimeManager::CurrentDate(), Year1Seconds(2024, 3, 10));
    clock->AdvanceMilliseconds(250);
    EXPECT_EQ(TimeManager::CurrentMilliseconds(), Year1Seconds(2024, 3, 10, 15) * 1000 + 250);

    TimeManager::SetDaysOffset(1);
    TimeManager::SetHoursOffset(2);
    TimeManager::SetMinutesOffset(3);
    // 1 day + 2 hours + 3 minutes = 86400 + 7200 + 180 seconds. Each setter takes effect without a
    // separate refresh.
    EXPECT_EQ(TimeManager::TimeOffset(), 93780.0);
    EXPECT_EQ(Engine::KeyValueStore::Instance().GetInt("TimeManager.HoursOffset"), 2);
    EXPECT_EQ(Engine::KeyValueStore::Instance().PendingChanges(), 0u); // stored durably at once
    EXPECT_EQ(TimeManager::CurrentTime(), Year1Seconds(2024, 3, 11, 17, 3));
    EXPECT_EQ(TimeManager::CurrentDate(), Year1Seconds(2024, 3, 11));
    EXPECT_EQ(TimeManager::DateTimeNow().hour, 17);
}

TEST_F(Clock, OffsetsAreReadAtRefreshAndComputedIn64Bits) {
    auto& store = Engine::KeyValueStore::Instance();
    // 30000 * 86400 = 2,592,000,000, above the 32-bit limit of 2,147,483,647. Writing to the store
    // directly bypasses the setters, so the offset in use stays 0 until RefreshTimeOffset reads
    // the keys again.
    store.SetInt("TimeManager.DaysOffset", 30000); // 30000 days overflow 32-bit seconds
    EXPECT_EQ(TimeManager::TimeOffset(), 0.0);
    TimeManager::RefreshTimeOffset();
    EXPECT_EQ(TimeManager::TimeOffset(), 30000.0 * 86400.0);
    EXPECT_EQ(TimeManager::CurrentDate(), Year1Seconds(2024, 3, 10) + int64_t{30000} * 86400);
    store.SetInt("TimeManager.DaysOffset", -1);
    TimeManager::RefreshTimeOffset();
    EXPECT_EQ(TimeManager::CurrentDate(), Year1Seconds(2024, 3, 9));
}

TEST_F(Clock, RemainingTimeTexts) {
    Engine::Localization::Clear();
    Engine::Localization::LoadTable("English", R"({"time_short_day":"d","time_short_hour":"h",
        "time_short_minute":"m","time_short_second":"s"})",
                                    "test");
    auto u = [](const char* unit) { return std::string("<size=75%>") + unit + "</size>"; };
    struct Case {
        int64_t seconds;
        std::string localized;
        std::string clockForm;
    };
    // The localized form shows at most the two largest units and drops a second one that is zero:
    // 90061 s is 1 d 1 h 1 min 1 s and reads "1d 1h". The clock form has no days, so hours run
    // past 24, and it leaves the hours out below one hour.
    const Case cases[] = {
        {90061, "1" + u("d") + " 1" + u("h"), "25:01:01"},
        {86400, "1" + u("d"), "24:00:00"},
        {3725, "1" + u("h") + " 2" + u("m"), "01:02:05"},
        {3600, "1" + u("h"), "01:00:00"},
        {65, "1" + u("m") + " 5" + u("s"), "01:05"},
        {60, "1" + u("m"), "01:00"},
        {9, "9" + u("s"), "00:09"},
        {0, "0" + u("s"), "00:00"},
        {360000, "4" + u("d") + " 4" + u("h"), "100:00:00"},
        {-5, "0" + u("s"), "00:00"}, // a countdown that has run out reads zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeManager::GetLocalizedStringFromRemainingTime(c.seconds), c.localized) << c.seconds;
        EXPECT_EQ(TimeManager::GetStringFromRemainingTime(c.seconds), c.clockForm) << c.seconds;
    }
}

TEST_F(Clock, TheShippedTablesNameTheUnitsInBothLanguages) {
    Engine::Localization::Clear();
    ASSERT_TRUE(
        Engine::Localization::LoadFolder(std::filesystem::path(ORVANE_SOURCE_DIR) / "assets/Localization"));
    for (const char* language : {"English", "Russian"}) {
        Engine::Localization::SetLanguage(language);
        // A text equal to its key would mean that the language has no entry for it.
        for (auto key : {TimeManager::ShortDayLocalizationKey, TimeManager::ShortHourLocalizationKey,
                         TimeManager::ShortMinuteLocalizationKey, TimeManager::ShortSecondLocalizationKey})
            EXPECT_NE(Engine::Localization::Get(key), key) << language << " " << key;
    }
    // The loop ended on Russian, so the hour unit is expected in that language.
    EXPECT_EQ(TimeManager::GetLocalizedStringFromRemainingTime(7200), "2<size=75%>ч</size>");
    // The selected language is static state that outlives this test, so English is put back.
    Engine::Localization::SetLanguage("English");
}

class DayCounting : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // One second before midnight, so a single Advance(1) changes the date. The start time is
        // noon UTC.
        clock->Set(kStartUnix + 12 * 3600 - 1); // 23:59:59 local (UTC)
    }
    int Days() { return Global::PlayerProgress().CountDayInGame(); }
};

TEST_F(DayCounting, TheFirstStartCountsOneDayAndMidnightAddsOneWithinACheck) {
    Global::DaysInGameManager().Initialize();
    // The first day is counted inside Initialize, before any frame is stepped.
    EXPECT_EQ(Days(), 1);
    Step(30);
    EXPECT_EQ(Days(), 1);
    clock->Advance(1); // midnight
    Step(13);          // 0.2 s of game time and one frame of slack
    EXPECT_EQ(Days(), 2);
    EXPECT_EQ(Global::PlayerProgress().LastDateInGame(), TimeManager::CurrentDate());
    EXPECT_NE(StoredProgress().find("\"countDayInGame\":2"), std::string::npos);
    // Two more seconds of checks on the same date must not count it again.
    Step(120);
    EXPECT_EQ(Days(), 2);
}

// The counter tests whether the date differs from the last recorded one, not whether it is later.
// The dates here go March 10, 8, 10, 9, and each change adds one, even on returning to a day
// already counted.
TEST_F(DayCounting, AnyChangeOfDateCountsAlsoBackwards) {
    Global::DaysInGameManager().Initialize();
    clock->Advance(-2 * 86400);
    Step(13);
    EXPECT_EQ(Days(), 2);
    TimeManager::SetDaysOffset(2); // back to the first day through the debug offset
    Step(13);
    EXPECT_EQ(Days(), 3);
    TimeManager::SetDaysOffset(1); // and lowered again
    Step(13);
    EXPECT_EQ(Days(), 4);
}

TEST_F(DayCounting, ChecksStandStillWhilePaused) {
    Global::DaysInGameManager().Initialize();
    GamePause::Pause();
    // This passes midnight, but a full second of paused frames runs no check. The new day is
    // picked up only after unpausing.
    clock->Advance(3600);
    Step(60);
    EXPECT_EQ(Days(), 1);
    GamePause::Unpause();
    Step(13);
    EXPECT_EQ(Days(), 2);
}

TEST_F(DayCounting, ASecondRunOnTheSameDayDoesNotCount) {
    Global::DaysInGameManager().Initialize();
    ASSERT_EQ(Days(), 1);
    // A new run: the progress is loaded from the store, the manager made again.
    Statics::ResetAll();
    // 22:59:59 on the same date: a different time, but the loaded last date still matches, so
    // Initialize adds nothing.
    clock->Advance(-3600);
    Global::DaysInGameManager().Initialize();
    EXPECT_EQ(Days(), 1);
}

} // namespace
