/*
 * Holds one std::mt19937 in a function-local static, started from std::random_device on first use,
 * and reseeds it together with srand48 on request.
 */
#include "engine/platform/random_helper.h"

#include <cstdlib>

namespace engine {

std::mt19937& RandomHelper::getEngine() {
    static std::mt19937 s_engine = [] {
        std::random_device device;
        return std::mt19937(device());
    }();
    return s_engine;
}

void RandomHelper::seed(uint32_t value) {
    getEngine().seed(value);
    srand48(static_cast<long>(value));
}

void RandomHelper::seedFromDevice() {
    std::random_device device;
    seed(device());
}

}  // namespace engine
