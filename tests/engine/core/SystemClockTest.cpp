/*
 * Checks conversion between Unix time and local time, the start of the local day, and the calendar
 * and time span arithmetic beside it. Two fixtures control what SystemClock sees: one installs a
 * ManualClock with a fixed offset, the other switches the process to a named time zone through TZ.
 * Both change state shared by the whole process, so they undo it in TearDown, which runs even when
 * an assertion ends a test early. The zone tests are skipped where the zone's file is not
 * installed.
 */
#include <gtest/gtest.h>

#include "engine/core/SystemClock.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

using Engine::LocalDateTime;
using Engine::ManualClock;
using Engine::SystemClock;
using Engine::TimeSpan;

namespace {

constexpr int64_t Day = 86400;

// Unix time of a wall-clock date read in a fixed offset.
int64_t At(int y, int mo, int d, int h, int mi, int s, int offset) {
    // The offset is subtracted because a zone ahead of UTC reaches a given wall time earlier:
    // midnight at UTC+3 is 10800 seconds before midnight UTC.
    return Engine::DaysFromCivil(y, mo, d) * Day + h * 3600 + mi * 60 + s - offset;
}

class ManualClockTest : public ::testing::Test {
protected:
    void TearDown() override { SystemClock::ClearOverride(); }
    // SystemClock and the test share the returned clock, so moving it changes what SystemClock
    // reports without installing it again.
    std::shared_ptr<ManualClock> Install(int64_t unix, int offset) {
        auto clock = std::make_shared<ManualClock>(unix, offset);
        SystemClock::SetOverride(clock);
        return clock;
    }
};

// Runs the real system clock in a named zone of the TZ database for the test's lifetime.
class ZoneTest : public ::testing::Test {
protected:
    bool UseZone(const char* zone) {
        if (!std::filesystem::exists(std::string("/usr/share/zoneinfo/") + zone)) return false;
        const char* old = std::getenv("TZ");
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        if (old != nullptr) saved = old;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; setting the variable alone need not affect later
        // conversions.
        tzset();
        return true;
    }
    void TearDown() override {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved;
};

} // namespace

TEST_F(ManualClockTest, LocalTimeAndMidnightFollowTheOffsetBothWays) {
    struct Case {
        int offset;
        const char* zone;
    };
    for (const Case c :
         {Case{0, "UTC"}, Case{3 * 3600, "UTC+3"}, Case{-5 * 3600, "UTC-5"},
          Case{5 * 3600 + 45 * 60, "UTC+5:45"}, Case{-12 * 3600, "UTC-12"}, Case{14 * 3600, "UTC+14"}}) {
        SCOPED_TRACE(c.zone);
        // Midnight of the local date, not of the UTC one. At UTC+3 it falls at 21:00 UTC on the
        // 9th, so rounding down to a whole UTC day would give the wrong start. The quarter-hour
        // zone catches offsets cut to full hours.
        const int64_t midnight = At(2024, 3, 10, 0, 0, 0, c.offset);
        auto clock = Install(midnight - 10, c.offset); // 23:59:50 local on the 9th

        LocalDateTime before = SystemClock::LocalNow();
        EXPECT_EQ(before, (LocalDateTime{2024, 3, 9, 23, 59, 50, c.offset}));
        EXPECT_EQ(SystemClock::LocalMidnight(SystemClock::UnixNow()), midnight - Day);

        clock->Advance(10);
        EXPECT_EQ(SystemClock::LocalNow(), (LocalDateTime{2024, 3, 10, 0, 0, 0, c.offset}));
        EXPECT_EQ(SystemClock::LocalMidnight(SystemClock::UnixNow()), midnight);
        clock->Advance(Day - 1); // last second of the 10th
        EXPECT_EQ(SystemClock::LocalMidnight(SystemClock::UnixNow()), midnight);

        clock->Advance(-Day); // back to the 9th: the date goes backwards too
        EXPECT_EQ(SystemClock::LocalNow().day, 9);
        EXPECT_EQ(SystemClock::LocalMidnight(SystemClock::UnixNow()), midnight - Day);

        // The reading taken before the clock moved carries its own offset, so it converts back to
        // the same instant.
        EXPECT_EQ(SystemClock::FromLocal(before), midnight - 10);
        EXPECT_EQ(SystemClock::ToLocal(SystemClock::FromLocal(before)), before);
    }
}

TEST_F(ManualClockTest, OverrideIsUsedUntilCleared) {
    auto clock = Install(1'000'000'000, 0);
    clock->AdvanceMilliseconds(1500);
    EXPECT_EQ(SystemClock::UnixNow(), 1'000'000'001);
    EXPECT_EQ(SystemClock::UnixNowMilliseconds(), 1'000'000'001'500);
    clock->AdvanceMilliseconds(-3000); // seconds round down, also before a whole second
    EXPECT_EQ(SystemClock::UnixNow(), 999'999'998);

    clock->Set(-1); // 1969-12-31 23:59:59: negative times are plain times
    EXPECT_EQ(SystemClock::LocalNow(), (LocalDateTime{1969, 12, 31, 23, 59, 59, 0}));
    // Must round down, not toward zero: -1 belongs to the day that began at -86400, while
    // truncation would give 0.
    EXPECT_EQ(SystemClock::LocalMidnight(-1), -Day);

    SystemClock::ClearOverride();
    const int64_t real = SystemClock::UnixNow();
    EXPECT_GT(real, At(2020, 1, 1, 0, 0, 0, 0));
    // The two clocks are read one after the other, so a second may pass between them.
    EXPECT_NEAR(static_cast<double>(real), static_cast<double>(time(nullptr)), 2.0);
}

TEST_F(ZoneTest, DaylightSavingDaysInBerlin) {
    if (!UseZone("Europe/Berlin")) GTEST_SKIP() << "no TZ database";
    // Spring forward: 02:00 +01:00 becomes 03:00 +02:00 on 2024-03-31.
    EXPECT_EQ(SystemClock::ToLocal(1711846799), (LocalDateTime{2024, 3, 31, 1, 59, 59, 3600}));
    EXPECT_EQ(SystemClock::ToLocal(1711846800), (LocalDateTime{2024, 3, 31, 3, 0, 0, 7200}));
    // Noon has offset +02:00 but that day's midnight had +01:00, so only 11 hours lie between
    // them. Subtracting the wall time of 12 hours from noon would land at 23:00 on the 30th.
    const int64_t march31 = SystemClock::LocalMidnight(SystemClock::FromLocal({2024, 3, 31, 12, 0, 0, 7200}));
    EXPECT_EQ(march31, 1711839600);
    // 1711922400 is midnight of April 1st; five seconds later the day's start must be that
    // instant, 23 hours after the previous one.
    EXPECT_EQ(SystemClock::LocalMidnight(1711922400 + 5) - march31, 23 * 3600);
    // 02:30 does not exist that night; it reads as 03:30 summer time.
    EXPECT_EQ(SystemClock::FromLocal({2024, 3, 31, 2, 30, 0, 3600}), 1711848600);

    // Fall back: 02:30 happens twice on 2024-10-27; the offset chooses, else the earlier one.
    EXPECT_EQ(SystemClock::FromLocal({2024, 10, 27, 2, 30, 0, 7200}), 1729989000);
    EXPECT_EQ(SystemClock::FromLocal({2024, 10, 27, 2, 30, 0, 3600}), 1729992600);
    // Offset 0 fits neither pass of 02:30, so the earlier, summer-time one is taken.
    EXPECT_EQ(SystemClock::FromLocal({2024, 10, 27, 2, 30, 0, 0}), 1729989000);
    EXPECT_EQ(SystemClock::LocalMidnight(1729992600), 1729980000);
    // 1730070000 is itself the midnight of the 28th and must map to itself, 90000 seconds after
    // that of the 27th.
    EXPECT_EQ(SystemClock::LocalMidnight(1730070000) - 1729980000, 25 * 3600);
}

TEST_F(ZoneTest, MidnightSkippedOrRepeatedByDaylightSaving) {
    if (!UseZone("America/Sao_Paulo")) GTEST_SKIP() << "no TZ database";
    // 2018-11-04: clocks jumped from 00:00 to 01:00, so that day began at 01:00 -02:00.
    EXPECT_EQ(SystemClock::LocalMidnight(1541340000), 1541300400);
    EXPECT_EQ(SystemClock::ToLocal(1541300400), (LocalDateTime{2018, 11, 4, 1, 0, 0, -7200}));
    // The second before the day's first instant is still the 3rd, so no time is lost between the
    // two days.
    EXPECT_EQ(SystemClock::ToLocal(SystemClock::LocalMidnight(1541300400) - 1).day, 3);
    // 2019-02-17: clocks went back from 00:00 to 23:00 of the 16th; the 16th lasted 25 hours and
    // the 17th began once, at 00:00 -03:00.
    EXPECT_EQ(SystemClock::LocalMidnight(1550372400 + 3600), 1550372400);
    // 23:30 on the 16th came twice, an hour apart: first at -02:00, then at -03:00. Both belong to
    // the day that began at 1550282400, 25 hours before the 17th. A reader that took the repeated
    // hour for a new day would fail on the second.
    EXPECT_EQ(SystemClock::LocalMidnight(1550367000), 1550282400);
    EXPECT_EQ(SystemClock::LocalMidnight(1550370600), 1550282400);
    // The offset -10800 picks the second pass of 23:30.
    EXPECT_EQ(SystemClock::FromLocal({2019, 2, 16, 23, 30, 0, -10800}), 1550370600);
}

TEST(LocalDateTime, CalendarHelpers) {
    EXPECT_EQ((LocalDateTime{1, 1, 1, 0, 0, 0, 0}).SecondsSinceYear1(), 0);
    EXPECT_EQ((LocalDateTime{1970, 1, 1, 0, 0, 0, 0}).SecondsSinceYear1(), 62135596800);
    const LocalDateTime t{2024, 2, 29, 13, 45, 7, 10800};
    // A count of seconds does not say which offset it was read in, so the offset is passed back
    // in.
    EXPECT_EQ(LocalDateTime::FromSecondsSinceYear1(t.SecondsSinceYear1(), 10800), t);
    EXPECT_EQ(t.Date(), (LocalDateTime{2024, 2, 29, 0, 0, 0, 10800}));
    EXPECT_EQ(LocalDateTime::FromWallSecondsSinceEpoch(-1), (LocalDateTime{1969, 12, 31, 23, 59, 59, 0}));

    // Sunday is 0. The last date lies before 1970, where a plain remainder of a negative day count
    // would give a negative weekday.
    EXPECT_EQ((LocalDateTime{2024, 3, 31}).DayOfWeek(), 0);
    EXPECT_EQ((LocalDateTime{1970, 1, 1}).DayOfWeek(), 4);
    EXPECT_EQ((LocalDateTime{1969, 12, 31}).DayOfWeek(), 3);

    // Centuries are leap years only when divisible by 400, so 2000 has a February 29th and 1900
    // does not.
    EXPECT_TRUE((LocalDateTime{2000, 2, 29}).IsValid());
    EXPECT_FALSE((LocalDateTime{1900, 2, 29}).IsValid());
    EXPECT_FALSE((LocalDateTime{2023, 13, 1}).IsValid());
    EXPECT_FALSE((LocalDateTime{2023, 1, 1, 24, 0, 0}).IsValid());

    EXPECT_EQ(t.ToString(), "2024-02-29 13:45:07 +03:00");
    EXPECT_EQ((LocalDateTime{2024, 1, 2, 3, 4, 5, -(5 * 3600 + 30 * 60)}).ToString(),
              "2024-01-02 03:04:05 -05:30");
}

TEST(TimeSpan, PartsAndTotals) {
    struct Case {
        int64_t total;
        int64_t days;
        int hours, minutes, seconds;
        int64_t totalHours;
    };
    // Parts are cut toward zero and carry the sign of the whole: -90 is -1 minute and -30 seconds,
    // not -2 minutes and 30 seconds. 90061 is 86400 + 3600 + 60 + 1, one of each part, and its
    // total of 25 hours includes the day.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},
        {59, 0, 0, 0, 59, 0},
        {3725, 0, 1, 2, 5, 1},
        {90061, 1, 1, 1, 1, 25},
        {360000, 4, 4, 0, 0, 100},
        {-90, 0, 0, -1, -30, 0},
        {-90061, -1, -1, -1, -1, -25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const TimeSpan span(c.total);
        EXPECT_EQ(span.Days(), c.days);
        EXPECT_EQ(span.Hours(), c.hours);
        EXPECT_EQ(span.Minutes(), c.minutes);
        EXPECT_EQ(span.Seconds(), c.seconds);
        EXPECT_EQ(span.TotalHours(), c.totalHours);
        EXPECT_EQ(span.TotalSeconds(), c.total);
    }
    // 86400 + 2 * 3600 + 3 * 60 = 93780.
    EXPECT_EQ(TimeSpan::FromParts(1, 2, 3, 0).TotalSeconds(), 93780);
    EXPECT_EQ(TimeSpan::FromDays(1) - TimeSpan::FromHours(1), TimeSpan::FromMinutes(23 * 60));
    EXPECT_LT(-TimeSpan::FromSeconds(1), TimeSpan());
}
