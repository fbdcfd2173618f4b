/*
 * Runs window tests on the real dialog layouts but with its own small action and sound tables, so
 * that timing and clicks are known. Pop-in takes 0.1 s and pop-out 0.2 s, and the waits in the
 * derived tests are built on these numbers. Each table must be set before the Create call that
 * reads it.
 */
#pragma once

#include <string>

#include "effects/particle_manager.h"
#include "engine/audio/simple_audio_engine.h"
#include "engine/platform/file_utils.h"
#include "engine/ui/widget.h"
#include "window_test_support.h"

// The shipped dialog layouts with small pop-in and pop-out actions and a click sound.
class DialogTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_RESOURCES_DIR});
        SetFile("Config/ParticleConfig.xml", R"(<root>
  <Particle id="ui_PopShow" type="action" res="" loop="false" deleteSelf="false">
    <ScaleTo time="0.1" x="1" y="1"/></Particle>
  <Particle id="ui_PopHide" type="action" res="" loop="false" deleteSelf="false">
    <ScaleTo time="0.2" x="0" y="0"/></Particle>
</root>)");
        ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml");
        SetFile("Config/SoundConfig.xml",
                R"(<root><Sound id="click" type="2" name="Sound/click.wav"/></root>)");
        SoundManager::GetInstance()->Create();
    }

    // A running total for the test, not the sounds heard at this moment: two accepted clicks give
    // 2.
    static int Clicks() {
        int clicks = 0;
        for (const auto& effect : engine::SimpleAudioEngine::getInstance()->getEffects())
            if (effect.second.path == "Sound/click.wav") ++clicks;
        return clicks;
    }

    // Taps the named widget of a window (searched under `under` when given).
    static void Tap(int type, const std::string& name, const std::string& under = "") {
        engine::Node* root = UIManager::GetInstance()->GetWndByType(type);
        if (!under.empty()) root = WndBase::GetWidgetByName(root, under);
        engine::Node* widget = WndBase::GetWidgetByName(root, name);
        // The assertion returns from this helper only; the calling test goes on after the failure.
        ASSERT_NE(nullptr, widget) << name;
        engine::testing::tapWidget(widget);
    }
};
