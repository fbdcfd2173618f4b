#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/scene.h"
#include "engine/testing/test_support.h"

// A running scene stepped by 1/64 s (exact in binary), pictures and armatures from tests/fixtures, and the
// effect library loaded from a text given by the test.
class EffectsTest : public GameFixture {
protected:
    static constexpr float kDt = 1.0f / 64;
    static constexpr const char* kConfigPath = "Config/TestParticles.xml";

    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_TEST_FIXTURES_DIR});
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step(1);
    }

    // Loads "<root>" + entries + "</root>" as the effect file.
    static bool LoadEffects(const std::string& entries) {
        engine::FileUtils::getInstance()->addMemoryFile(kConfigPath, "<root>" + entries + "</root>");
        return Manager()->Create(kConfigPath);
    }
    static ParticleManager* Manager() { return ParticleManager::GetInstance(); }

    // Creates the effect, adds it to the scene and records its reports.
    ParticleBase* Show(const std::string& id) {
        ParticleBase* effect = Manager()->CreateParticle(id);
        if (!effect) return nullptr;
        scene->addChild(effect);
        Record(effect);
        return effect;
    }
    void Record(ParticleBase* effect) {
        effect->setMovementEventCallFunc(
            [this](ParticleBase*, ParticleBase::MovementEventType type) { movements.push_back(type); });
        effect->setEventCallFunc([this](ParticleBase*, std::string& text) { events.push_back(text); });
    }
    size_t Count(ParticleBase::MovementEventType type) const {
        size_t n = 0;
        for (auto t : movements) n += t == type;
        return n;
    }

    void step(int frames, float dt = kDt) { engine::testing::step(frames, dt); }
    // Frames covering at least the given time.
    void stepSeconds(float seconds) { step(static_cast<int>(seconds / kDt + 0.5f)); }

    engine::Scene* scene = nullptr;
    std::vector<ParticleBase::MovementEventType> movements;
    std::vector<std::string> events;
};
