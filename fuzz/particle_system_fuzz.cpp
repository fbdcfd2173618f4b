// A property list: parsed, and as a particle description run for frames and drawn.

#include "engine/effects/particle_system_quad.h"
#include "engine/platform/property_list.h"
#include "engine/scene/scene.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    engine::ValueMap map;
    // Bytes that do not parse as a property list end here, before a scene is built; from here on
    // the same text is also what the particle system loads as its file.
    if (!engine::PropertyList::parse(text, map)) return 0;
    engine::Scene* scene = fuzz::FreshGame();
    engine::FileUtils::getInstance()->addMemoryFile("Image/Effect/Particle/fuzz.plist", text);
    if (auto* system = engine::ParticleSystemQuad::create("Image/Effect/Particle/fuzz.plist")) {
        scene->addChild(system);
        engine::testing::step(30);
        fuzz::DrawFrames(1);
        // The five steps run the stopped system before resetSystem starts it again and another
        // frame is drawn.
        system->stopSystem();
        engine::testing::step(5);
        system->resetSystem();
        fuzz::DrawFrames(1);
    }
    return 0;
}
