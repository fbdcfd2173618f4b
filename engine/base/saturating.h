#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// A number of outside origin (stored, configured, computed from either) turned into an integer type
// without undefined behaviour: NaN gives 0, values past the type's range give its nearest end.
template <typename Int>
Int SaturatingCast(double value) {
    static_assert(std::numeric_limits<Int>::is_integer, "an integer type");
    if (std::isnan(value)) return 0;
    // The bounds as doubles; the upper one of a 64-bit type rounds up, so it is tested with >=.
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= low) return std::numeric_limits<Int>::min();
    if (value >= high) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// a + b, held at the ends of the 64-bit range instead of wrapping.
inline int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// a x b, held at the ends of the 64-bit range instead of wrapping.
inline int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace engine
