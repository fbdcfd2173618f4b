/*
 * Makes both component types through the engine::create template; init gives an ExtensionData its
 * fixed NAME.
 */
#include "engine/scene/component.h"

namespace engine {

Component* Component::create() {
    return engine::create<Component>();
}

const std::string ExtensionData::NAME = "ExtensionData";

ExtensionData* ExtensionData::create() {
    return engine::create<ExtensionData>();
}

bool ExtensionData::init() {
    setName(NAME);
    return true;
}

}  // namespace engine
