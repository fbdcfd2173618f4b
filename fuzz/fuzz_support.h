#pragma once

// Shared by the fuzz targets: the fuzzer's bytes as text, and a game context to run them in.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_services.h"
#include "engine/app/director.h"
#include "engine/jni/fake_java.h"
#include "engine/platform/file_utils.h"
#include "engine/testing/test_support.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A fresh engine and game for one input, the shipped resources searched, an empty scene running. The Java
// side has a store that starts when asked (and never reports), so the start-up chain runs to its end.
inline engine::Scene* FreshGame() {
    ResetGameForTest();
    engine::FakeJava::registerStatic("org/kestrel/cpp/IAPManager", "startup", "()V",
                                     [](const auto&) { return engine::FakeJava::Value(); });
    engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
    return engine::testing::runEmptyScene();
}

// A frame drawn into the director's draw list, as a screenshot records it.
inline void DrawFrames(int frames) {
    engine::Director::getInstance()->setCaptureEnabled(true);
    engine::testing::step(frames);
    engine::Director::getInstance()->setCaptureEnabled(false);
}

}  // namespace fuzz
