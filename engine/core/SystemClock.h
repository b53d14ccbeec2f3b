#pragma once
// The device's wall clock and time zone, behind one interface that tests replace.
//
// Every reading of the real date and time goes through `SystemClock`. By default it asks the
// operating system (UTC seconds, and the local zone's offset from the TZ database, daylight saving
// included); `SetOverride` swaps in any `IClock`, usually a `ManualClock` that tests move by hand,
// backwards too. Local dates are proleptic Gregorian. `LocalMidnight` gives the first second of a
// local day even when a daylight-saving change falls on midnight (the day then starts at the change).
// Frame time is not here: it lives in the frame loop.
#include <compare>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

/// A span of whole seconds. Parts follow the sign of the total (-90 s is -1 minute and -30 seconds).
class TimeSpan {
public:
    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t totalSeconds) : total(totalSeconds) {}
    /// A span of whole days, hours, minutes and seconds (each may be negative).
    static constexpr TimeSpan FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds) {
        return TimeSpan(((days * 24 + hours) * 60 + minutes) * 60 + seconds);
    }
    /// A span of whole seconds, minutes, hours or days.
    static constexpr TimeSpan FromSeconds(int64_t seconds) { return TimeSpan(seconds); }
    static constexpr TimeSpan FromMinutes(int64_t minutes) { return TimeSpan(minutes * 60); }
    static constexpr TimeSpan FromHours(int64_t hours) { return TimeSpan(hours * 3600); }
    static constexpr TimeSpan FromDays(int64_t days) { return TimeSpan(days * 86400); }

    /// Whole days of the span, truncated toward zero.
    constexpr int64_t Days() const { return total / 86400; }
    /// Hours of the day, -23 to 23.
    constexpr int Hours() const { return static_cast<int>(total / 3600 % 24); }
    /// Minutes of the hour, -59 to 59.
    constexpr int Minutes() const { return static_cast<int>(total / 60 % 60); }
    /// Seconds of the minute, -59 to 59.
    constexpr int Seconds() const { return static_cast<int>(total % 60); }
    /// The whole span in seconds.
    constexpr int64_t TotalSeconds() const { return total; }
    /// The whole span in hours, truncated toward zero.
    constexpr int64_t TotalHours() const { return total / 3600; }
    /// The whole span in minutes, truncated toward zero.
    constexpr int64_t TotalMinutes() const { return total / 60; }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(total + o.total); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(total - o.total); }
    constexpr TimeSpan operator-() const { return TimeSpan(-total); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t total = 0;
};

/// A local calendar date and time of day, with the zone's offset from UTC in force at that moment.
struct LocalDateTime {
    int year = 1970;
    int month = 1; ///< 1 to 12
    int day = 1;   ///< 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int utcOffsetSeconds = 0; ///< local time minus UTC, seconds (+3600 for UTC+1)

    /// The same day at 00:00:00 (offset unchanged; see SystemClock::LocalMidnight for the real instant).
    LocalDateTime Date() const;
    /// Day of the week, 0 = Sunday to 6 = Saturday.
    int DayOfWeek() const;
    /// Wall-clock seconds from 0001-01-01 00:00:00 to these fields, ignoring the offset.
    int64_t SecondsSinceYear1() const;
    /// Wall-clock seconds from 1970-01-01 00:00:00 to these fields, ignoring the offset.
    int64_t WallSecondsSinceEpoch() const;
    /// The fields of a wall-clock count of seconds from 0001-01-01 00:00:00.
    static LocalDateTime FromSecondsSinceYear1(int64_t seconds, int utcOffsetSeconds = 0);
    /// The fields of a wall-clock count of seconds from 1970-01-01 00:00:00.
    static LocalDateTime FromWallSecondsSinceEpoch(int64_t seconds, int utcOffsetSeconds = 0);
    /// True when the fields name a real calendar date and time (seconds 0-59, no leap second).
    bool IsValid() const;
    /// "2024-03-31 02:30:00 +01:00".
    std::string ToString() const;

    bool operator==(const LocalDateTime&) const = default;
};

/// Days from 1970-01-01 to a proleptic Gregorian date (negative before); month 1-12, day 1-31.
int64_t DaysFromCivil(int year, int month, int day);
/// True for a leap year of the proleptic Gregorian calendar.
bool IsLeapYear(int year);
/// Number of days of a month (1-12) of a year.
int DaysInMonth(int year, int month);

/// Source of the current time and of the local zone.
class IClock {
public:
    virtual ~IClock() = default;
    /// Seconds since 1970-01-01 00:00:00 UTC.
    virtual int64_t UnixSeconds() const = 0;
    /// Milliseconds since 1970-01-01 00:00:00 UTC; by default the seconds times 1000.
    virtual int64_t UnixMilliseconds() const { return UnixSeconds() * 1000; }
    /// The local zone's offset from UTC in seconds at the given instant (daylight saving included).
    virtual int UtcOffsetSeconds(int64_t unixSeconds) const = 0;
};

/// A clock that moves only when told; fixed offset from UTC. For tests and headless runs.
class ManualClock : public IClock {
public:
    /// A clock standing at an instant (seconds since 1970 UTC) in a zone of a fixed offset (seconds).
    explicit ManualClock(int64_t unixSeconds = 0, int utcOffsetSeconds = 0)
        : nowMs(unixSeconds * 1000), offset(utcOffsetSeconds) {}

    /// Puts the clock at an instant (seconds since 1970 UTC).
    void Set(int64_t unixSeconds) { nowMs = unixSeconds * 1000; }
    /// Moves the clock by whole seconds; negative moves it back.
    void Advance(int64_t seconds) { nowMs += seconds * 1000; }
    /// Moves the clock by milliseconds; negative moves it back.
    void AdvanceMilliseconds(int64_t milliseconds) { nowMs += milliseconds; }
    /// Changes the fixed zone offset (seconds east of UTC).
    void SetUtcOffset(int seconds) { offset = seconds; }

    int64_t UnixSeconds() const override;
    int64_t UnixMilliseconds() const override { return nowMs; }
    int UtcOffsetSeconds(int64_t) const override { return offset; }

private:
    int64_t nowMs;
    int offset;
};

/// The clock the whole program reads (static).
class SystemClock {
public:
    /// Seconds since 1970-01-01 00:00:00 UTC, now.
    static int64_t UnixNow();
    /// Milliseconds since 1970-01-01 00:00:00 UTC, now.
    static int64_t UnixNowMilliseconds();
    /// Local date and time now.
    static LocalDateTime LocalNow();
    /// Local date and time of an instant (seconds since 1970 UTC).
    static LocalDateTime ToLocal(int64_t unixSeconds);
    /// The instant of a local date and time. A time that occurs twice (clocks set back) resolves to
    /// the one with the given offset, else the earlier; a time skipped by clocks set forward resolves
    /// as if the old offset still held (02:30 in a 02:00 -> 03:00 gap becomes 03:30).
    static int64_t FromLocal(const LocalDateTime& local);
    /// The first second (seconds since 1970 UTC) of the local day that contains the instant.
    static int64_t LocalMidnight(int64_t unixSeconds);
    /// The local zone's offset from UTC at an instant, seconds.
    static int UtcOffsetSeconds(int64_t unixSeconds);

    /// Replaces the operating system's clock for every later reading (tests, headless runs).
    static void SetOverride(std::shared_ptr<IClock> clock);
    /// Goes back to the operating system's clock.
    static void ClearOverride();
    /// The clock in use (the override, or the operating system's).
    static std::shared_ptr<IClock> Current();
};

} // namespace Engine
