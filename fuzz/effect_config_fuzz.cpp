// The effect configuration: loaded, every entry made and run for drawn frames, and every named action run
// on a plain node.

#include <map>

#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Scene* scene = fuzz::FreshGame();
    engine::FileUtils::getInstance()->addMemoryFile("Config/FuzzParticle.xml", fuzz::Text(data, size));
    ParticleManager* effects = ParticleManager::GetInstance();
    if (!effects->Create("Config/FuzzParticle.xml")) return 0;
    int made = 0;
    for (const auto& entry : effects->GetAllParticleInfo()) {
        if (++made > 64) break;  // a bound on the work of one input
        if (ParticleBase* effect = effects->CreateParticle(entry.first)) scene->addChild(effect);
        std::map<int, engine::Action*> tags;
        if (engine::Action* action = effects->GeneralAction(entry.first, &tags)) {
            engine::Sprite* node = engine::Sprite::create();
            scene->addChild(node);
            node->runAction(action);
        }
    }
    engine::testing::step(20);
    fuzz::DrawFrames(1);
    return 0;
}
