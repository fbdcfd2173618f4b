#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/gl_view.h"
#include "engine/base/geometry.h"
#include "engine/events/event_keyboard.h"
#include "engine/events/touch.h"

namespace engine {

class Node;
class Scene;
namespace network {
class FakeHttpTransport;
}

namespace testing {

// The screen and seed a test starts from.
struct EngineTestOptions {
    Size frameSize = Size(720.0f, 1280.0f);
    Size designSize = Size(720.0f, 1280.0f);
    ResolutionPolicy policy = ResolutionPolicy::EXACT_FIT;
    uint32_t seed = 1;
};

// Puts every facility back to its start: director and managers (layouts included), a fresh fake HTTP
// transport, an empty fake Java side, stored settings and the device key, the audio log, clocks in test mode,
// files, random sources, the view's frame size and design resolution, the language.
void resetEngineForTest(const EngineTestOptions& options = EngineTestOptions());
// The fake HTTP transport the last reset installed: the requests sent, and answers to them.
network::FakeHttpTransport* fakeHttp();

// Seeds the engine generator and the C library's srand48.
void seedAllRandom(uint32_t seed);

// ---- frames
// Runs a new empty scene and steps the frame that makes it the running scene.
Scene* runEmptyScene();
void step(int frames = 1, float dt = 1.0f / 60.0f);
// Frames of dt until at least the given time has passed.
void stepSeconds(float seconds, float dt = 1.0f / 60.0f);
// Steps until the predicate holds (checked before each frame); false when maxFrames pass first.
bool stepUntil(const std::function<bool()>& predicate, int maxFrames = 600, float dt = 1.0f / 60.0f);

// ---- input, in design points, delivered at once (between frames)
void touchBegin(int id, float x, float y);
void touchMove(int id, float x, float y);
void touchEnd(int id, float x, float y);
void touchCancel(int id, float x, float y);
void touchBegin(const std::vector<TouchPoint>& touches);
void touchMove(const std::vector<TouchPoint>& touches);
void touchEnd(const std::vector<TouchPoint>& touches);
void touchCancel(const std::vector<TouchPoint>& touches);
// Began and ended at one point, with an id no touch in progress holds.
void tap(float x, float y);
// A tap at the node's world centre.
void tapWidget(const Node* widget);
// Pressed, then released.
void pressKey(EventKeyboard::KeyCode code);

// ---- search
// Depth-first, pre-order, the node itself first; null when nothing matches.
Node* findNodeByName(Node* root, const std::string& name);

}  // namespace testing
}  // namespace engine
