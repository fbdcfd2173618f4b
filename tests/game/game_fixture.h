#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/game_services.h"
#include "engine/jni/fake_java.h"
#include "engine/platform/file_utils.h"
#include "engine/testing/engine_fixture.h"
#include "online/net_manager.h"

// Every game test starts from a reset engine with every game service back at its start, and leaves them so:
// the tests of a binary may run in any order in one process. The engine fixture's own resets are part of
// ResetGameForTest, so they are not run twice.
class GameFixture : public engine::testing::EngineFixture {
protected:
    // The game-server client talks to the engine's fake transport, through a loopback address.
    void SetUp() override {
        ResetGameForTest(options());
        NetManager::SetAddressForTest("http://127.0.0.1:9/gildmere/");
        AnswerStoreStartup();
    }
    void TearDown() override { ResetGameForTest(options()); }

    // The app's Java side has a store that starts when asked and never reports back; a test of the store
    // answers for itself.
    static void AnswerStoreStartup() {
        engine::FakeJava::registerStatic("org/kestrel/cpp/IAPManager", "startup", "()V",
                                         [](const auto&) { return engine::FakeJava::Value(); });
    }

    // Makes `path` read as `text`, ahead of every search root.
    static void SetFile(const std::string& path, const std::string& text) {
        engine::FileUtils::getInstance()->addMemoryFile(path, text);
    }
};
