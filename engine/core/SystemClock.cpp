/*
 * Converts between instants in UTC seconds and local calendar fields, with time and zone offsets
 * read from one replaceable clock. An instant plus its offset gives wall seconds, which split into
 * a day number and a time of day; the day number then gives year, month and day. The way back is
 * harder, because the offset depends on the instant being sought, so candidate offsets are
 * collected and each is tested. A mutex guards the override pointer.
 */
#include "engine/core/SystemClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <vector>

namespace Engine {
namespace {

constexpr int64_t SecondsPerDay = 86400;
// 0001-01-01 counted from 1970-01-01 in days.
constexpr int64_t Year1Days = -719162;

// Rounds the quotient down instead of toward zero, so that moments before 1970 land in the right
// day: -1 over 86400 gives -1 here, where plain division gives 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

// Howard Hinnant's civil_from_days: proleptic Gregorian date of a day count from 1970-01-01.
Civil CivilFromDays(int64_t z) {
    // Moves the origin to 0000-03-01. With years starting in March the leap day comes last, and
    // each 400-year era has exactly 146097 days.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March here, so 10 and 11 are January and February of the next calendar
    // year. Day 0 reaches this line with doy 306, which gives mp 10, day 1, month 1, and year 1969
    // raised to 1970.
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The operating system's clock: UTC from clock_gettime, the zone from the TZ database.
class OsClock : public IClock {
public:
    // localtime_r, unlike localtime, is not required to load the zone settings itself.
    OsClock() { tzset(); }
    int64_t UnixSeconds() const override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return static_cast<int64_t>(ts.tv_sec);
    }
    int64_t UnixMilliseconds() const override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
    int UtcOffsetSeconds(int64_t unixSeconds) const override {
        const auto t = static_cast<time_t>(unixSeconds);
        tm local{};
        if (localtime_r(&t, &local) == nullptr) return 0; // outside what the C library can represent
        return static_cast<int>(local.tm_gmtoff);
    }
};

std::mutex overrideMutex;
std::shared_ptr<IClock> overrideClock;

const std::shared_ptr<IClock>& OsClockInstance() {
    static const std::shared_ptr<IClock> clock = std::make_shared<OsClock>();
    return clock;
}

int64_t WallOf(const IClock& clock, int64_t unix) {
    return unix + clock.UtcOffsetSeconds(unix);
}

// Offsets in force around a wall-clock moment: enough to see both sides of one zone change.
std::vector<int> OffsetsAround(const IClock& clock, int64_t wall) {
    std::vector<int> offsets;
    // The wall time is probed as if it were UTC. Real offsets are shorter than a day, so the
    // probes a day to either side bracket the true instant.
    for (int64_t probe : {wall, wall - SecondsPerDay, wall + SecondsPerDay}) {
        int o = clock.UtcOffsetSeconds(probe);
        offsets.push_back(o);
        offsets.push_back(clock.UtcOffsetSeconds(wall - o));
    }
    // Callers rely on ascending order: front is the smallest offset and gives the latest instant,
    // back is the largest and gives the earliest.
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

} // namespace

int64_t DaysFromCivil(int year, int month, int day) {
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of a year that starts on March 1: March 1 gives 0 and January 1 gives 306, the inverse
    // of the step in CivilFromDays.
    const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Keeps the table index in range; a bad month has 0 days.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

LocalDateTime LocalDateTime::Date() const {
    LocalDateTime d = *this;
    d.hour = d.minute = d.second = 0;
    return d;
}

int LocalDateTime::DayOfWeek() const {
    const int64_t z = DaysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((z + 4) % 7 + 7) % 7);
}

int64_t LocalDateTime::WallSecondsSinceEpoch() const {
    return DaysFromCivil(year, month, day) * SecondsPerDay + hour * 3600 + minute * 60 + second;
}

int64_t LocalDateTime::SecondsSinceYear1() const {
    return WallSecondsSinceEpoch() - Year1Days * SecondsPerDay;
}

LocalDateTime LocalDateTime::FromWallSecondsSinceEpoch(int64_t seconds, int utcOffsetSeconds) {
    // Rounding down keeps the rest within 0 to 86399. One second before the epoch is day -1 with
    // rest 86399, so it reads 1969-12-31 23:59:59.
    const int64_t days = FloorDiv(seconds, SecondsPerDay);
    const int64_t rest = seconds - days * SecondsPerDay;
    const Civil c = CivilFromDays(days);
    LocalDateTime l;
    l.year = static_cast<int>(c.year);
    l.month = c.month;
    l.day = c.day;
    l.hour = static_cast<int>(rest / 3600);
    l.minute = static_cast<int>(rest / 60 % 60);
    l.second = static_cast<int>(rest % 60);
    l.utcOffsetSeconds = utcOffsetSeconds;
    return l;
}

LocalDateTime LocalDateTime::FromSecondsSinceYear1(int64_t seconds, int utcOffsetSeconds) {
    return FromWallSecondsSinceEpoch(seconds + Year1Days * SecondsPerDay, utcOffsetSeconds);
}

bool LocalDateTime::IsValid() const {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
           hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

std::string LocalDateTime::ToString() const {
    // The sign is printed separately, so the parts come from the absolute value: -5400 prints as
    // -01:30.
    const int absOffset = utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds;
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} {}{:02}:{:02}", year, month, day, hour, minute,
                       second, utcOffsetSeconds < 0 ? '-' : '+', absOffset / 3600, absOffset / 60 % 60);
}

int64_t ManualClock::UnixSeconds() const {
    // Rounds down so that -1 ms belongs to second -1, not to second 0.
    return FloorDiv(nowMs, 1000);
}

int64_t SystemClock::UnixNow() {
    return Current()->UnixSeconds();
}

int64_t SystemClock::UnixNowMilliseconds() {
    return Current()->UnixMilliseconds();
}

LocalDateTime SystemClock::LocalNow() {
    // One clock serves both readings, so an override set in between cannot pair one clock's time
    // with another's offset.
    const auto clock = Current();
    const int64_t now = clock->UnixSeconds();
    const int offset = clock->UtcOffsetSeconds(now);
    return LocalDateTime::FromWallSecondsSinceEpoch(now + offset, offset);
}

LocalDateTime SystemClock::ToLocal(int64_t unixSeconds) {
    const int offset = Current()->UtcOffsetSeconds(unixSeconds);
    return LocalDateTime::FromWallSecondsSinceEpoch(unixSeconds + offset, offset);
}

int SystemClock::UtcOffsetSeconds(int64_t unixSeconds) {
    return Current()->UtcOffsetSeconds(unixSeconds);
}

int64_t SystemClock::FromLocal(const LocalDateTime& local) {
    const auto clock = Current();
    const int64_t wall = local.WallSecondsSinceEpoch();
    const int hint = local.utcOffsetSeconds;
    // The caller's offset wins if it is really in force at the resulting instant. This picks the
    // side of a repeated hour and lets a ToLocal result return to its own instant.
    if (clock->UtcOffsetSeconds(wall - hint) == hint) return wall - hint;
    // For 02:30 in a gap where +3600 becomes +7200 at 02:00, neither candidate holds at its own
    // instant. The smaller one then gives 01:30 UTC, which reads 03:30 on the new offset.
    const std::vector<int> offsets = OffsetsAround(*clock, wall);
    // An offset is right when the instant it gives really has that offset. Larger offsets give
    // earlier instants, so the first match from the top is the earlier of two repeated times.
    for (auto it = offsets.rbegin(); it != offsets.rend(); ++it)
        if (clock->UtcOffsetSeconds(wall - *it) == *it) return wall - *it;
    // Skipped by a change forward: read the fields with the offset from before the change.
    return wall - offsets.front();
}

int64_t SystemClock::LocalMidnight(int64_t unixSeconds) {
    const auto clock = Current();
    // This is midnight as a wall-clock count, not yet an instant.
    const int64_t dayWall = FloorDiv(WallOf(*clock, unixSeconds), SecondsPerDay) * SecondsPerDay;
    const std::vector<int> offsets = OffsetsAround(*clock, dayWall);
    // Largest offset first, so a midnight that occurs twice gives the earlier one.
    for (auto it = offsets.rbegin(); it != offsets.rend(); ++it)
        if (clock->UtcOffsetSeconds(dayWall - *it) == *it) return dayWall - *it;
    // Midnight itself was skipped (clocks jumped forward over it): the day starts at the jump, the
    // first instant whose wall clock is at or past midnight.
    int64_t lo = dayWall - offsets.back();  // wall clock still before midnight here
    int64_t hi = dayWall - offsets.front(); // and already past it here
    // The wall clock stays before midnight at lo and at or past it at hi. Once they are adjacent,
    // hi is the first second of the day; a one-hour gap takes about 12 halvings.
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (WallOf(*clock, mid) >= dayWall)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

void SystemClock::SetOverride(std::shared_ptr<IClock> clock) {
    std::lock_guard lock(overrideMutex);
    overrideClock = std::move(clock);
}

void SystemClock::ClearOverride() {
    std::lock_guard lock(overrideMutex);
    overrideClock.reset();
}

std::shared_ptr<IClock> SystemClock::Current() {
    {
        std::lock_guard lock(overrideMutex);
        // The returned copy shares ownership, so a caller's clock stays alive even if the override
        // is replaced meanwhile.
        if (overrideClock) return overrideClock;
    }
    return OsClockInstance();
}

} // namespace Engine
