#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <type_traits>
#include <utility>

namespace engine {

// The engine's one random source (a Mersenne Twister); seeding it also seeds the C library's lrand48.
class RandomHelper {
public:
    // Uniform in [min, max); equal ends give that value, reversed ends are swapped.
    template <typename T>
    static T random_real(T min, T max) {
        static_assert(std::is_floating_point<T>::value, "random_real needs a floating-point type");
        if (min == max) return min;
        if (max < min) std::swap(min, max);
        T value = std::uniform_real_distribution<T>(min, max)(getEngine());
        // The distribution may round up to max itself; the range is half-open.
        return value < max ? value : std::nextafter(max, min);
    }

    // Uniform in [min, max], both ends included; reversed ends are swapped.
    template <typename T>
    static T random_int(T min, T max) {
        static_assert(std::is_integral<T>::value, "random_int needs an integer type");
        if (max < min) std::swap(min, max);
        return std::uniform_int_distribution<T>(min, max)(getEngine());
    }

    // The generator itself, for std::shuffle.
    static std::mt19937& getEngine();
    // Seeds the generator and srand48 with the same value.
    static void seed(uint32_t value);
    // Production seeding from the system's entropy source.
    static void seedFromDevice();
};

template <typename T>
inline T random_real(T min, T max) {
    return RandomHelper::random_real<T>(min, max);
}

template <typename T>
inline T random_int(T min, T max) {
    return RandomHelper::random_int<T>(min, max);
}

// Uniform in [0, 1).
inline float rand_0_1() {
    return RandomHelper::random_real(0.0f, 1.0f);
}

}  // namespace engine
