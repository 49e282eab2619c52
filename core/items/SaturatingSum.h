// Adding sizes and counts without wrapping. A Linux file system reports a sparse file of
// 2^63-1 bytes without a block on disk, so two of them in one folder already exceed what a
// signed 64-bit total holds: every total of sizes, allocated sizes, compressed sizes and
// counts is summed here and stops at the largest value instead of turning negative.
#pragma once

#include <limits>
#include <type_traits>

namespace qm {

template <typename T> constexpr T SaturatingAdd(T total, T value) {
    static_assert(std::is_integral_v<T>);
    T sum;
    if (!__builtin_add_overflow(total, value, &sum)) return sum;
    return value > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <typename T> constexpr void AddSaturated(T& total, T value) {
    total = SaturatingAdd(total, value);
}

} // namespace qm
