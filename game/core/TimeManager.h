#pragma once
// The game clock: the device's local date and time plus a debug offset, as whole seconds.
//
// A "time" is the count of whole seconds from 0001-01-01 00:00 to the current moment of the local wall
// clock plus the offset; a "date" is the same count at 00:00 of that day; milliseconds likewise. The
// offset is days, hours and minutes stored in the device key-value store ("TimeManager.DaysOffset",
// "TimeManager.HoursOffset", "TimeManager.MinutesOffset", 0 when absent) and applied by
// RefreshTimeOffset (start-up does it first of all). It is computed in 64 bits. A change of the
// device clock or of its time zone moves every value with it, backwards too.
//
// Countdown texts: GetLocalizedStringFromRemainingTime shows at most two units ("1d 1h", the second
// only when not zero) with the unit names localized and drawn smaller; GetStringFromRemainingTime shows
// hh:mm:ss (hours only when not zero). A remaining time below zero shows as 0: a countdown that has
// run out reads zero, never a negative number.
#include "engine/core/SystemClock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Orvane {

class TimeManager {
public:
    static constexpr std::string_view DaysOffsetKey = "TimeManager.DaysOffset";
    static constexpr std::string_view HoursOffsetKey = "TimeManager.HoursOffset";
    static constexpr std::string_view MinutesOffsetKey = "TimeManager.MinutesOffset";
    static constexpr std::string_view ShortDayLocalizationKey = "time_short_day";
    static constexpr std::string_view ShortHourLocalizationKey = "time_short_hour";
    static constexpr std::string_view ShortMinuteLocalizationKey = "time_short_minute";
    static constexpr std::string_view ShortSecondLocalizationKey = "time_short_second";

    /// Seconds added to the device clock; 0 until the first refresh.
    static double TimeOffset() { return static_cast<double>(offsetSeconds); }
    /// The game clock as local date and time fields.
    static Engine::LocalDateTime DateTimeNow();
    /// Whole seconds from the start of year 1 to now on the game clock.
    static int64_t CurrentTime();
    /// Whole seconds from the start of year 1 to local midnight of today on the game clock.
    static int64_t CurrentDate();
    /// Whole milliseconds from the start of year 1 to now on the game clock.
    static int64_t CurrentMilliseconds();

    /// Stored offsets (0 when absent).
    static int DaysOffset();
    static int HoursOffset();
    static int MinutesOffset();
    /// Store an offset (saved at once), then refresh.
    static void SetDaysOffset(int days);
    static void SetHoursOffset(int hours);
    static void SetMinutesOffset(int minutes);

    /// Recomputes the offset: days x 86400 + hours x 3600 + minutes x 60 seconds (64-bit).
    static void RefreshTimeOffset();
    /// The same as RefreshTimeOffset.
    static void Initialize() { RefreshTimeOffset(); }
    /// Forgets the offset (tests).
    static void Reset() { offsetSeconds = 0; }

    /// "2<size=75%>d</size> 5<size=75%>h</size>" style countdown of a remaining time in seconds.
    static std::string GetLocalizedStringFromRemainingTime(int64_t remainingTime);
    /// "01:02:05" style countdown of a remaining time in seconds (hours only when not zero).
    static std::string GetStringFromRemainingTime(int64_t remainingTime);

private:
    static inline int64_t offsetSeconds = 0;
};

} // namespace Orvane
