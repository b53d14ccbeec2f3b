#pragma once
// Counter and currency arithmetic that never overflows.
//
// Balances and counters are 32-bit (or 64-bit for times) in the saved document; a sum that would pass
// the type's range stops at its limit instead of wrapping (signed overflow is undefined in C++).
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Orvane {

/// a + b, clamped to the range of T.
template <class T> constexpr T AddSaturated(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T result{};
    if (__builtin_add_overflow(a, b, &result))
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return result;
}

/// a - b, clamped to the range of T.
template <class T> constexpr T SubtractSaturated(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T result{};
    if (__builtin_sub_overflow(a, b, &result))
        return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return result;
}

/// A floating value truncated toward zero into T, clamped to T's range (NaN gives 0).
template <class T, class F> constexpr T TruncateSaturated(F value) {
    static_assert(std::is_integral_v<T> && std::is_floating_point_v<F>);
    if (!(value == value)) return 0;
    if (value >= static_cast<F>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (value <= static_cast<F>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(value);
}

} // namespace Orvane
