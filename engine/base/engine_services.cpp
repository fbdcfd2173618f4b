/*
 * Creates the shared service set on the first call and returns that same pointer afterwards.
 */
#include "engine/base/engine_services.h"

namespace engine {

EngineServices* EngineServices::getInstance() {
    static EngineServices* s_instance = new EngineServices();
    return s_instance;
}

}  // namespace engine
