/*
 * Derives the game's time from the device clock by converting to local wall time and then adding
 * one cached offset in seconds. The setters write to the key-value store and rebuild that cache
 * from it, while the clock readers use only the cache, so a stored offset has no effect until a
 * refresh has run. The countdown formatters are independent of the clock and work only on the
 * seconds passed in.
 */
#include "game/core/TimeManager.h"

#include "engine/localization/Localization.h"
#include "engine/storage/KeyValueStore.h"

#include <fmt/format.h>

namespace Orvane {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Division rounded toward minus infinity. Plain C++ division truncates toward zero, so -1 / 1000
// would give 0 instead of -1 and put moments before 1970 in the wrong second.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// One reading of the device clock in local wall-clock milliseconds since year 1.
int64_t LocalWallMilliseconds() {
    const int64_t unixMs = Engine::SystemClock::UnixNowMilliseconds();
    const int64_t unixSeconds = FloorDiv(unixMs, 1000);
    const int64_t wallSeconds = Engine::SystemClock::ToLocal(unixSeconds).SecondsSinceYear1();
    // The conversion works in whole seconds, so the milliseconds are split off and added back.
    // Both parts come from the same reading; two readings could straddle a second boundary.
    return wallSeconds * 1000 + (unixMs - unixSeconds * 1000);
}

// A number followed by its unit name, drawn smaller.
std::string Part(int64_t n, std::string_view key) {
    return fmt::format("{}<size=75%>{}</size>", n, Engine::Localization::Get(key));
}

// The value must be in the store before the refresh, which reads all three offsets back from
// there.
void StoreOffset(std::string_view key, int value) {
    auto& store = Engine::KeyValueStore::Instance();
    store.SetInt(key, value);
    store.Save();
    TimeManager::RefreshTimeOffset();
}

} // namespace

Engine::LocalDateTime TimeManager::DateTimeNow() {
    const int64_t unixSeconds = Engine::SystemClock::UnixNow();
    const Engine::LocalDateTime local = Engine::SystemClock::ToLocal(unixSeconds);
    // The offset shifts the wall time after conversion, so the UTC offset stays that of the real
    // moment, even if the shifted date has another one.
    return Engine::LocalDateTime::FromSecondsSinceYear1(local.SecondsSinceYear1() + offsetSeconds,
                                                        local.utcOffsetSeconds);
}

int64_t TimeManager::CurrentTime() {
    return FloorDiv(LocalWallMilliseconds(), 1000) + offsetSeconds;
}

int64_t TimeManager::CurrentDate() {
    // The count starts at a midnight, so rounding down to a multiple of 86400 lands on the start
    // of the day.
    return FloorDiv(CurrentTime(), kSecondsPerDay) * kSecondsPerDay;
}

int64_t TimeManager::CurrentMilliseconds() {
    return LocalWallMilliseconds() + offsetSeconds * 1000;
}

int TimeManager::DaysOffset() {
    return Engine::KeyValueStore::Instance().GetInt(DaysOffsetKey, 0);
}
int TimeManager::HoursOffset() {
    return Engine::KeyValueStore::Instance().GetInt(HoursOffsetKey, 0);
}
int TimeManager::MinutesOffset() {
    return Engine::KeyValueStore::Instance().GetInt(MinutesOffsetKey, 0);
}

void TimeManager::SetDaysOffset(int days) {
    StoreOffset(DaysOffsetKey, days);
}
void TimeManager::SetHoursOffset(int hours) {
    StoreOffset(HoursOffsetKey, hours);
}
void TimeManager::SetMinutesOffset(int minutes) {
    StoreOffset(MinutesOffsetKey, minutes);
}

void TimeManager::RefreshTimeOffset() {
    // Each factor is widened before multiplying: 30000 days are 2592000000 seconds, too many for
    // 32 bits.
    offsetSeconds = int64_t{DaysOffset()} * kSecondsPerDay + int64_t{HoursOffset()} * 3600 +
                    int64_t{MinutesOffset()} * 60;
}

std::string TimeManager::GetLocalizedStringFromRemainingTime(int64_t remainingTime) {
    const int64_t total = remainingTime > 0 ? remainingTime : 0;
    const int64_t days = total / kSecondsPerDay;
    // 93784 seconds are 26 full hours, so hours is 2 beside 1 day, and the smaller units are
    // dropped from the text.
    const int64_t hours = total / 3600 % 24;
    const int64_t minutes = total / 60 % 60;
    const int64_t seconds = total % 60;
    if (days > 0) {
        if (hours > 0)
            return fmt::format("{} {}", Part(days, ShortDayLocalizationKey),
                               Part(hours, ShortHourLocalizationKey));
        return Part(days, ShortDayLocalizationKey);
    }
    if (hours > 0) {
        if (minutes > 0)
            return fmt::format("{} {}", Part(hours, ShortHourLocalizationKey),
                               Part(minutes, ShortMinuteLocalizationKey));
        return Part(hours, ShortHourLocalizationKey);
    }
    if (minutes > 0) {
        if (seconds > 0)
            return fmt::format("{} {}", Part(minutes, ShortMinuteLocalizationKey),
                               Part(seconds, ShortSecondLocalizationKey));
        return Part(minutes, ShortMinuteLocalizationKey);
    }
    // Reached below one minute, zero included, so the text is never empty.
    return Part(seconds, ShortSecondLocalizationKey);
}

std::string TimeManager::GetStringFromRemainingTime(int64_t remainingTime) {
    const int64_t total = remainingTime > 0 ? remainingTime : 0;
    // Hours are not wrapped into days: 90061 seconds read 25:01:01.
    const int64_t totalHours = total / 3600;
    const int64_t minutes = total / 60 % 60;
    const int64_t seconds = total % 60;
    if (totalHours > 0) return fmt::format("{:02}:{:02}:{:02}", totalHours, minutes, seconds);
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

} // namespace Orvane
